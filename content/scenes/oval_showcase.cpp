/*
 * Builds the showcase scene in one pass: the dressed track, a camera on its spawn points, two
 * teams' cars on the grid, then the HUD. A step that can't go on returns early, and what was built
 * before it stays in the scene. The code read from a team's first car decides both the order of
 * the teams and their HUD colours.
 */
#include "content/scenes/oval_showcase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/scenes/showcase_hud.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/car_dressing.h"
#include "content/visuals/grid_camera.h"
#include "content/visuals/track_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/championships/teams_drivers.h"
#include "game/race/statistics.h"

namespace content {

namespace {

constexpr int kCars = 8;
constexpr const char* kTrackFile = "tracks/oval.json";

using Teams = std::vector<eng::Handle<Vrek::TeamsDrivers>>;

// Needs a team with at least one racer. A vehicle that is not there, or has no Statistics, gives
// an empty code, which sorts before the others.
std::string CodeOf(const Vrek::TeamsDrivers& team) {
    const eng::Entity* car = team.teamschampionshipRacers.front().vehicle.Get();
    const auto* stats = car != nullptr ? car->GetComponent<Vrek::Statistics>() : nullptr;
    return stats != nullptr ? stats->racerDetails.trackCode : std::string();
}

// The two columns of the grid are the two teams.
void PlaceCars(const eng::Transform& grid, const Teams& teams) {
    // Slot 5, for example, takes team 5 % 2 = 1 and its racer 5 / 2 = 2, so eight slots use racers
    // 0 to 3 of both teams. A racer without a car leaves its own slot empty and the rest keep
    // theirs.
    for (int i = 0; i < kCars && i < grid.ChildCount(); ++i) {
        const auto& racers = teams[static_cast<size_t>(i % 2)]->teamschampionshipRacers;
        const eng::Entity* car = racers[static_cast<size_t>(i / 2)].vehicle.Get();
        if (car == nullptr) continue;
        const eng::Transform& spawn = grid.GetChild(i);
        eng::Instantiate(*car, spawn.Position(), spawn.Rotation());
    }
}

void BuildShowcase(eng::Scene&) {
    const auto data = LoadOvalTrackData(kTrackFile);
    if (!data) {
        eng::Log::Error("The showcase has no track to show");
        return;
    }
    const eng::Entity& track = BuildDressedTrack(*data, TimeOfDay::Day);
    const eng::Transform* grid = track.GetTransform().Find("SpawnPoints");
    if (grid == nullptr) return;
    PlaceGridCamera(*grid, kCars);
    Teams teams = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kSuperstockTeamsFolder);
    // The teams in code order, so the grid shows the same two ("A" and "B") on every run.
    std::ranges::sort(teams, {}, [](const auto& team) { return CodeOf(*team); });
    if (teams.size() < 2) {
        eng::Log::Error("The showcase needs two superstock teams for its grid");
        return;
    }
    PlaceCars(*grid, teams);
    BuildShowcaseHud({teams[0]->teamsName, StablePaint(CodeOf(*teams[0]))},
                     {teams[1]->teamsName, StablePaint(CodeOf(*teams[1]))});
}

}  // namespace

void RegisterShowcaseScene() {
    eng::SceneManager::Register(std::string(kShowcaseScene), -1, BuildShowcase);
}

}  // namespace content
