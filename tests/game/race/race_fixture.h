#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/statistics.h"
#include "game/race/waypoint_circuit.h"

namespace Vrek::testing {

// A small track laid out in code: a rectangular path of straight sides (node 0 at the origin,
// racing along +Z first), a grid, infield points, a finish line and a rank manager.
class RaceTest : public eng::testing::EngineTest {
public:
    static constexpr float kSide = 200;     // along Z
    static constexpr float kWidth = 100;    // along X
    static constexpr float kNodeStep = 10;  // collinear nodes keep the curve straight

protected:
    // The loop's node positions, anticlockwise seen from above, starting at the origin.
    static std::vector<eng::Vec3> RectangleNodes() {
        std::vector<eng::Vec3> nodes;
        for (float z = 0; z < kSide; z += kNodeStep)
            nodes.push_back({0, 0, z});
        for (float x = 0; x > -kWidth; x -= kNodeStep)
            nodes.push_back({x, 0, kSide});
        for (float z = kSide; z > 0; z -= kNodeStep)
            nodes.push_back({-kWidth, 0, z});
        for (float x = -kWidth; x < 0; x += kNodeStep)
            nodes.push_back({x, 0, 0});
        return nodes;
    }

    static eng::Transform& MakeContainer(const std::string& name,
                                         const std::vector<eng::Vec3>& points) {
        eng::Entity& root = eng::Entity::Create(name);
        for (size_t i = 0; i < points.size(); ++i) {
            eng::Entity& child = eng::Entity::Create(name + std::to_string(i), root.GetTransform());
            child.GetTransform().SetPosition(points[i]);
        }
        return root.GetTransform();
    }

    static eng::Transform& MakePath(const std::string& name) {
        eng::Transform& root = MakeContainer(name, RectangleNodes());
        std::vector<eng::Handle<eng::Transform>> nodes;
        for (eng::Transform* child : root.Children())
            nodes.emplace_back(child);
        root.GetEntity().AddComponent<WaypointCircuit>(std::move(nodes));
        return root;
    }

    // Spawn points side by side across the start, 3 m apart.
    static std::vector<eng::Vec3> GridPoints(int count) {
        std::vector<eng::Vec3> points;
        for (int i = 0; i < count; ++i)
            points.push_back({-3.0f * static_cast<float>(i), 0, -5});
        return points;
    }

    // The race manager with a path, a grid of `spawnPoints`, four infield points and a rank
    // manager. `configure` sets the authored values before the manager wakes.
    RaceManager& MakeRace(const std::function<void(RaceManager&)>& configure = {},
                          int spawnPoints = 8) {
        eng::Entity::Create("Ranks").AddComponent<RankManager>();
        eng::Transform& path = MakePath("Path");
        eng::Transform& grid = MakeContainer("Grid", GridPoints(spawnPoints));
        eng::Transform& infield =
            MakeContainer("Infield", {{-50, 0, 50}, {-50, 0, 60}, {-50, 0, 70}, {-50, 0, 80}});
        eng::Entity& holder = eng::Entity::Create("RaceManager");
        holder.SetActive(false);
        RaceManager& race = holder.AddComponent<RaceManager>();
        race.pathContainer = &path;
        race.spawnpointContainer = &grid;
        race.spawnpointContainerInfield = &infield;
        if (configure) configure(race);
        holder.SetActive(true);
        return race;
    }

    // A car template as content makes them: progress record, tracker and tag.
    static eng::Entity& MakeCarTemplate(const std::string& path, const std::string& tag,
                                        const std::string& code, const std::string& vehicle) {
        eng::Entity& car = eng::Assets::CreateTemplate(path);
        car.SetTag(tag);
        Statistics& stats = car.AddComponent<Statistics>();
        stats.racerDetails = {vehicle + " driver", vehicle, code};
        car.AddComponent<ProgressTracker>();
        return car;
    }

    // A live car placed by hand (no spawner).
    static Statistics& MakeCar(const std::string& name, const std::string& tag = "Opponent",
                               eng::Vec3 at = {}) {
        eng::Entity& car = eng::Entity::Create(name);
        car.SetTag(tag);
        car.GetTransform().SetPosition(at);
        Statistics& stats = car.AddComponent<Statistics>();
        stats.racerDetails.racerName = name;
        car.AddComponent<ProgressTracker>();
        return stats;
    }

    static eng::Entity& Panel(eng::Entity& hud, const std::string& name) {
        return eng::Entity::Create(name, hud.GetTransform());
    }
    static RaceUI::TextRef Text(eng::Entity& hud, const std::string& name) {
        return &Panel(hud, name).AddComponent<eng::Text>();
    }

    // A HUD with every panel of the state table, the race texts, the knocked-out panel's texts
    // and the winning team. `configure` adds to it before it wakes.
    static RaceUI& MakeHud(const std::function<void(RaceUI&)>& configure = {}) {
        eng::Entity& hud = eng::Entity::Create("HUD");
        hud.SetActive(false);
        RaceUI& ui = hud.AddComponent<RaceUI>();
        ui.championshipGridPanel = &Panel(hud, "Grid");
        ui.racePanel = &Panel(hud, "Race");
        ui.pausePanel = &Panel(hud, "Pause");
        ui.failRacePanel = &Panel(hud, "Fail");
        ui.raceCompletePanel = &Panel(hud, "Complete");
        ui.replayPanel = &Panel(hud, "Replay");
        ui.controlUIPanel = &Panel(hud, "Controls");
        ui.noRestartsPromptPanel = &Panel(hud, "NoRestarts");
        ui.inRaceStandingsPanel = &Panel(hud, "Standings");
        auto& r = ui.racingUI;
        for (auto* text : {&r.rank, &r.lap, &r.currentLapTime, &r.previousLapTime, &r.bestLapTime,
                           &r.totalTime, &r.countdown, &r.raceInfo})
            *text = Text(hud, "Text");
        r.finishedText = Text(*ui.racePanel, "Finished");
        ui.failTitle = Text(hud, "FailTitle");
        ui.failReason = Text(hud, "FailReason");
        ui.winningTeamLogo = &Panel(hud, "WinningLogo").AddComponent<eng::Image>();
        ui.winningTeamName = Text(hud, "WinningName");
        if (configure) configure(ui);
        hud.SetActive(true);
        return ui;
    }

    static eng::BoxCollider& MakeTrigger(const std::string& tag) {
        eng::Entity& line = eng::Entity::Create(tag);
        line.SetTag(tag);
        eng::BoxCollider& box = line.AddComponent<eng::BoxCollider>();
        box.SetTrigger(true);
        return box;
    }
};

}  // namespace Vrek::testing
