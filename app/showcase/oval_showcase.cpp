/*
 * Registers a scene that shows the oval track with a grid of cars, without a race. BuildShowcase
 * loads the track data, builds and dresses the track, then uses the track's SpawnPoints node to
 * place both the cars and the camera. Failures are partial: without track data nothing is built,
 * without spawn points the track stands alone, and without a car sheet the camera, sun and HUD
 * still appear.
 */
#include "app/showcase/oval_showcase.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>

#include "app/showcase/car_visuals.h"
#include "app/showcase/showcase_hud.h"
#include "app/showcase/track_visuals.h"
#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"

namespace app {

namespace {

constexpr int kCars = 8;
constexpr const char* kCarsFile = "cars/cars.json";
constexpr const char* kTrackFile = "tracks/oval.json";
constexpr const char* kGridCar = "Superstock";
constexpr eng::Color kTeamColours[2] = {{0.84f, 0.14f, 0.11f, 1}, {0.12f, 0.34f, 0.86f, 1}};

std::optional<content::CarSheet> GridCarSheet() {
    for (auto& sheet : content::LoadCarSheets(kCarsFile)) {
        // The list is a temporary of this loop, so the sheet can be moved out instead of copied.
        if (sheet.name == kGridCar) return std::move(sheet);
    }
    eng::Log::Error(fmt::format("The showcase's grid car '{}' is not in {}", kGridCar, kCarsFile));
    return std::nullopt;
}

void PlaceCars(eng::Transform& grid, const content::CarSheet& sheet) {
    const std::string path = content::CarTemplatePath(sheet.name, content::CarRole::AI);
    // Registers the templates just when this one is missing, so building the scene again does not
    // repeat it.
    if (!eng::Assets::HasTemplate(path)) content::RegisterCarTemplates(kCarsFile);
    const eng::Handle<eng::Entity> car = eng::Assets::LoadTemplate(path);
    if (!car) return;
    // Stops at whichever is smaller, the eight cars or the spawn points the track has.
    for (int i = 0; i < kCars && i < grid.ChildCount(); ++i) {
        const eng::Transform& spawn = grid.GetChild(i);
        eng::Entity& racer = eng::Instantiate(*car, spawn.Position(), spawn.Rotation());
        // The two columns of the grid are the two teams.
        const eng::Color team = kTeamColours[i % 2];
        // Integer division gives both cars of a row the same step towards white: 0 for cars 0 and
        // 1, then 0.06, 0.12 and 0.18 for cars 6 and 7. The tint tells team mates apart.
        DressCar(racer, sheet, eng::Color::Lerp(team, eng::Color::White(), 0.06f * (i / 2)));
    }
}

void PlaceCamera(const eng::Transform& grid) {
    eng::Entity& entity = eng::Entity::Create("Main Camera");
    entity.SetTag(eng::Camera::kMainCameraTag);
    auto& camera = entity.AddComponent<eng::Camera>();
    camera.SetFieldOfView(55);
    camera.SetFarClipPlane(1500);
    // One spawn point gives no direction to look along, so the camera then stays where it was
    // created.
    if (grid.ChildCount() < 2) return;
    const eng::Vec3 front = grid.GetChild(0).Position();
    const eng::Vec3 back = grid.GetChild(grid.ChildCount() - 1).Position();
    // Relies on the spawn points being ordered from the front of the grid to the back. With the
    // front at z = 30 and the back at z = 0, the camera stands at (3, 5.5, -13) and looks at z =
    // 42.
    const eng::Vec3 ahead = (front - back).Normalized();
    const eng::Vec3 side = eng::Vec3::Cross(eng::Vec3::Up(), ahead);
    entity.GetTransform().SetPosition(back - ahead * 13.0f + eng::Vec3::Up() * 5.5f + side * 3.0f);
    entity.GetTransform().LookAt(front + ahead * 12.0f);
}

void PlaceSun() {
    eng::Entity& sun = eng::Entity::Create("Sun");
    sun.GetTransform().SetRotation(eng::Quat::Euler(48, -35, 0));
    auto& light = sun.AddComponent<eng::Light>();
    light.SetColor({1, 0.96f, 0.88f, 1});
    light.SetIntensity(1.05f);
}

void BuildShowcase(eng::Scene&) {
    const auto data = content::LoadOvalTrackData(kTrackFile);
    if (!data) {
        eng::Log::Error("The showcase has no track to show");
        return;
    }
    eng::Entity* track = &content::BuildOvalTrack(*data);
    DressTrack(*track, *data);
    eng::Transform* grid = track->GetTransform().Find("SpawnPoints");
    // From here on the code needs the grid, so a track without it gets no camera, sun or HUD
    // either.
    if (grid == nullptr) return;
    if (const auto sheet = GridCarSheet()) PlaceCars(*grid, *sheet);
    PlaceCamera(*grid);
    PlaceSun();
    BuildShowcaseHud();
}

}  // namespace

void RegisterShowcaseScene() {
    // Nothing is built here; BuildShowcase is handed over as a function. The name needs an
    // explicit std::string because a string_view does not convert to one by itself.
    eng::SceneManager::Register(std::string(kShowcaseScene), -1, BuildShowcase);
}

}  // namespace app
