/*
 * Sets up the online scene in two steps. Registration picks the first car that is not a derby car,
 * builds its networked template and keeps only the template's path. The registered builder later
 * makes the track, copies grid slots into spawn points and places the camera, then hands the
 * points to the online manager and the template to the spawner.
 */
#include "content/online/online_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/online/network_car.h"
#include "content/race/race_stage.h"
#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/grid_camera.h"
#include "content/visuals/track_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/online/basic_spawner.h"
#include "game/online/online_game_manager.h"
#include "game/race/start_light_control.h"

namespace content {

namespace {

constexpr const char* kTrackFile = "tracks/oval.json";
constexpr int kSpawnPoints = 8;

// The first eight places of the track's grid, in grid order.
eng::Transform& BuildSpawnPoints(const eng::Transform& grid) {
    // A grid with fewer than eight slots gives fewer points, so the container can hold less than
    // kSpawnPoints children.
    eng::Entity& container = eng::Entity::Create("SpawnPoints");
    for (int i = 0; i < kSpawnPoints && i < grid.ChildCount(); ++i) {
        const eng::Transform& slot = grid.GetChild(i);
        eng::Entity& point =
            eng::Entity::Create(fmt::format("SpawnPoint{}", i), container.GetTransform());
        // World pose, because the point hangs under its own container and not under the grid.
        point.GetTransform().SetPositionAndRotation(slot.Position(), slot.Rotation());
    }
    return container.GetTransform();
}

void BuildOnline(const std::string& carTemplate) {
    const auto data = LoadOvalTrackData(kTrackFile);
    if (!data) {
        eng::Log::Error("The online scene has no track");
        return;
    }
    const eng::Entity& track = BuildDressedTrack(*data, TimeOfDay::Day);
    const eng::Transform* grid = track.GetTransform().Find("SpawnPoints");
    // Without a grid the scene stays a bare track, with no camera, manager or spawner.
    if (grid == nullptr) return;
    eng::Transform& points = BuildSpawnPoints(*grid);
    PlaceGridCamera(points, kSpawnPoints);

    eng::Entity& manager = eng::Entity::Create("OnlineGameManager");
    auto& lights = manager.AddComponent<Vrek::StartLightControl>();
    BuildStartLights(OvalPath(*data), *data, lights);
    manager.AddComponent<OnlineGameManager>().spawnpointContainer = &points;

    eng::Entity::Create("BasicSpawner").AddComponent<BasicSpawner>()._playerPrefab =
        eng::Assets::LoadTemplate(carTemplate);
}

}  // namespace

void RegisterOnlineScene() {
    const std::vector<CarSheet> sheets = LoadCarSheets("cars/cars.json");
    const auto car =
        std::find_if(sheets.begin(), sheets.end(), [](const CarSheet& s) { return !s.derbyType; });
    if (car == sheets.end()) {
        // An unreadable cars file has said so already; a file without a superstock car has not.
        if (sheets.empty())
            eng::Log::Warning("The online scene has no car to race; it is left out");
        else
            eng::Log::Error("The online scene needs a superstock car; it is left out");
        return;
    }
    BuildNetworkCarTemplate(*car);
    // The lambda owns a copy of the path, because the sheets die with this function and the scene
    // is built later. Name and role must match those the template was built from.
    eng::SceneManager::Register(
        std::string(kOnlineScene), kOnlineSceneIndex,
        [path = CarTemplatePath(car->name, CarRole::Online)](eng::Scene&) { BuildOnline(path); });
}

}  // namespace content
