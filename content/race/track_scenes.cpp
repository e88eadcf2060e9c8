/*
 * Registers the race scenes and builds each one on demand. RegisterRaceContent prepares the
 * layers, names, markers and teams, then RegisterTrackScenes reads the track files and registers a
 * day, a sunset and a night scene for each usable track. BuildTrackScene runs from a scene's
 * callback: it dresses the track, places paths, grids and tow points by their distance along one
 * OvalPath, and hands them to the race manager. AuthorRace then fills in the scene's own race from
 * the first two superstock teams.
 */
#include "content/race/track_scenes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>

#include "content/audio/sound_bank.h"
#include "content/cars/loose_wheel.h"
#include "content/cars/physics_layers.h"
#include "content/race/brake_zones.h"
#include "content/race/race_hud.h"
#include "content/race/race_stage.h"
#include "content/race/race_templates.h"
#include "content/race/track_effects.h"
#include "content/tracks/oval_path.h"
#include "content/visuals/track_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "game/championships/qel_track_data.h"
#include "game/race/data_loader.h"
#include "game/race/race_manager.h"
#include "game/race/rank_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/start_light_control.h"
#include "game/race/waypoint_circuit.h"
#include "game/shell/ombrel_games_prefab_manager.h"
#include "game/vehicles/input/input_manager.h"

namespace content {

namespace {

using eng::Vec3;

// The scene's own race when no hand-off replaces it: racer 4 of the first team drives.
constexpr int kScenePlayerRacer = 3;
// The field of the scene's own race, both teams of four; the grid camera keeps their slots in view.
constexpr int kSceneField = 8;

// As many entries as kSceneField has cars; nothing ties the two together, so a change to one calls
// for a look at the other.
const std::vector<Vrek::RaceRewards> kRaceRewards = {
    {5000, "", ""}, {3000, "", ""}, {2000, "", ""}, {1500, "", ""},
    {1000, "", ""}, {750, "", ""},  {500, "", ""},  {250, "", ""},
};

eng::Transform& Container(const std::string& name) {
    return eng::Entity::Create(name).GetTransform();
}

// The name is the container's plus the index, so point 3 of "RacePath" is "RacePath3".
eng::Transform& AddPoint(eng::Transform& container, int index, Vec3 at, Vec3 facing) {
    eng::Entity& point =
        eng::Entity::Create(fmt::format("{}{}", container.GetEntity().Name(), index), container);
    point.GetTransform().SetPosition(at);
    point.GetTransform().SetForward(facing);
    return point.GetTransform();
}

// A closed loop whose node 0 sits just past the line and whose last node sits just before it.
eng::Transform& BuildPath(const std::string& name, const OvalPath& path, float lineDistance,
                          float lateral, const RaceLayout& layout) {
    eng::Transform& container = Container(name);
    const float length = path.Length();
    // Dividing by one less than the node count puts the last node nodeOffLine short of a full lap.
    // A 400 m loop with the default layout steps (400 - 6) / 19, about 20.7 m, from 3 m to 397 m
    // past the line. pathNodes must be at least 2.
    const float step = (length - 2 * layout.nodeOffLine) / static_cast<float>(layout.pathNodes - 1);
    std::vector<eng::Handle<eng::Transform>> nodes;
    for (int i = 0; i < layout.pathNodes; ++i) {
        // Exceeds the loop's length for the later nodes when the line lies more than nodeOffLine
        // along it, so this relies on OvalPath taking distances beyond one lap.
        const float d = lineDistance + layout.nodeOffLine + step * static_cast<float>(i);
        // Distance and heading come from the path itself whatever the lateral offset, so a derby
        // node faces the same way as the racing node beside it.
        nodes.emplace_back(
            &AddPoint(container, i, path.SurfacePoint(d, lateral), path.At(d).tangent));
    }
    container.GetEntity().AddComponent<Vrek::WaypointCircuit>(std::move(nodes));
    return container;
}

// Two staggered columns behind `front`, slot 0 on the inside of the front row.
eng::Transform& BuildGrid(const std::string& name, const OvalPath& path, float front,
                          const OvalTrackData& track, const RaceLayout& layout) {
    eng::Transform& container = Container(name);
    for (int i = 0; i < layout.gridSlots; ++i) {
        const int row = i / 2;
        const int column = i % 2;
        // The second column stands half a row back, so no two cars are level. With 8 m rows, slots
        // 0 to 3 stand 0, 4, 8 and 12 m behind `front`.
        const float d = front - layout.gridRowSpacing * static_cast<float>(row) -
                        layout.gridRowSpacing / 2 * static_cast<float>(column);
        // A negative offset is the inside, as with derbyPathOffset.
        const float offset = (column == 0 ? -0.5f : 0.5f) * track.gridColumnSpacing;
        AddPoint(container, i, path.SurfacePoint(d, offset), path.At(d).tangent);
    }
    return container;
}

// Tow places on the infield grass behind the inner wall, spread along both straights.
eng::Transform& BuildInfield(const OvalPath& path, const OvalTrackData& track,
                             const RaceLayout& layout) {
    eng::Transform& container = Container("InfieldPoints");
    // Measured from the middle of the track: with a width of 20, an apron of 4, a wall of 1 and
    // the default inset of 6, the points lie 10 + 4 + 1 + 6 = 21 m in.
    const float inset =
        track.trackWidth / 2 + track.apronWidth + track.wallThickness + layout.infieldInset;
    // One straight and one half-circle bend from distance 0, which is taken to be the start of the
    // first straight.
    const float backStraight = track.straightLength + eng::Mathf::PI * track.bendRadius;
    // Rounded up, so an odd count puts the extra point on the first straight: 21 points split 11
    // and 10.
    const int perSide = (layout.infieldPoints + 1) / 2;
    for (int i = 0; i < layout.infieldPoints; ++i) {
        // Each point takes the middle of an equal share of the straight: ten on a 100 m straight
        // stand at 5, 15 and so on up to 95 m.
        const float along = track.straightLength * (static_cast<float>(i % perSide) + 0.5f) /
                            static_cast<float>(perSide);
        const float d = (i < perSide ? 0.0f : backStraight) + along;
        const OvalPath::Sample sample = path.At(d);
        // Steps back from the path's own point against `outward`, not through SurfacePoint as the
        // paths and grids do, because the place lies beyond the track's surface.
        AddPoint(container, i, sample.point - sample.outward * inset, sample.tangent);
    }
    return container;
}

// What the championships and menus name a track scene by.
void RegisterTrackData(const std::string& scene, const OvalTrackData& track, TimeOfDay time) {
    auto& data =
        eng::Assets::CreateData<Vrek::QelTrackData>(fmt::format("{}/{}", kTrackDataFolder, scene));
    // The scene name doubles as the id, so the three times of day of one track count as separate
    // tracks.
    data.scene = scene;
    data.uniqueID = scene;
    data.trackLength = track.LapLength();
    switch (time) {
        case TimeOfDay::Day:
            data.trackName = track.name;
            data.trackDescription = fmt::format("{} in daylight", track.name);
            break;
        case TimeOfDay::Sunset:
            data.trackName = fmt::format("{} Sunset", track.name);
            data.trackDescription = fmt::format("{} at sunset", track.name);
            break;
        case TimeOfDay::Night:
            data.trackName = fmt::format("{} Night", track.name);
            data.trackDescription = fmt::format("{} at night, under floodlights", track.name);
            break;
    }
}

// The team asset's `vehicle` is the AI version, so the player's one is loaded by name. The result
// is empty when the team is missing or has no racer at kScenePlayerRacer.
eng::Handle<eng::Entity> PlayerCarOf(const eng::Handle<Vrek::TeamsDrivers>& team) {
    if (!team || team->teamschampionshipRacers.size() <= kScenePlayerRacer) return {};
    return eng::Assets::LoadTemplate("PlayerVehicles/" +
                                     TeamCarName(team->Name(), kScenePlayerRacer));
}

void AuthorRace(Vrek::RaceManager& race, const RegisteredTeams& teams) {
    race.aiDifficulty = Vrek::AiDifficulty::Meduim;
    race.loadRacePreferences = true;
    race.totalRacers = kSceneField;
    race.showStartingGrid = true;
    race.enableReplay = true;
    race.raceRewards = kRaceRewards;
    race.playerPointer = eng::Assets::LoadTemplate(kPlayerPointerTemplate);
    race.opponentPointer = eng::Assets::LoadTemplate(kOpponentPointerTemplate);
    race.racerName = eng::Assets::LoadTemplate(kNameTagTemplate);
    // The settings above stay in place in this case, but the race gets no player car and no
    // opponents.
    if (teams.superstock.size() < 2) {
        eng::Log::Error("A track scene needs two superstock teams for its own field");
        return;
    }
    race.playerCar = PlayerCarOf(teams.superstock[0]);
    const auto& mates = teams.superstock[0]->teamschampionshipRacers;
    // Three team mates and then the four rivals make seven opponents, which with the player fill
    // kSceneField. The indexing counts on the full teams that RegisterTeams lets through.
    for (int i = 0; i < kScenePlayerRacer; ++i)
        race.opponentCars.push_back(mates[i].vehicle);
    for (const auto& rival : teams.superstock[1]->teamschampionshipRacers)
        race.opponentCars.push_back(rival.vehicle);
}

}  // namespace

std::string TrackSceneName(std::string_view track, TimeOfDay time) {
    switch (time) {
        case TimeOfDay::Sunset:
            return fmt::format("{}Sunset", track);
        case TimeOfDay::Night:
            return fmt::format("{}Night", track);
        case TimeOfDay::Day:
            break;
    }
    return std::string(track);
}

void BuildTrackScene(const OvalTrackData& track, TimeOfDay time, const RegisteredTeams& teams,
                     const RaceLayout& layout) {
    const OvalPath path(track);
    BuildDressedTrack(track, time);
    // The hand-off reader and the rank manager exist before the race manager wakes.
    eng::Entity::Create("DataLoader").AddComponent<Vrek::DataLoader>();
    eng::Entity::Create("RankManager").AddComponent<Vrek::RankManager>();
    eng::Entity::Create("InputManager").AddComponent<Vrek::InputManager>();
    // What a car's damage throws a wheel off with.
    eng::Entity::Create("OmbrelGamesPrefabManager")
        .AddComponent<OmbrelGamesPrefabManager>()
        .wheelPrefab = LooseWheelTemplate();
    BuildTrackEffects();

    // Both loops start from the same line with the same node count and differ only sideways, so
    // node i of one lies beside node i of the other.
    eng::Transform& racePath = BuildPath("RacePath", path, track.startDistance, 0, layout);
    eng::Transform& derbyPath =
        BuildPath("DerbyPath", path, track.startDistance, layout.derbyPathOffset, layout);
    // Path distance grows in the driving direction, so subtracting puts the front row behind the
    // line.
    const float gridFront = track.startDistance - track.gridFirstRowBack;
    eng::Transform& grid = BuildGrid("GridSpawnPoints", path, gridFront, track, layout);
    // Both classes start behind the line their path starts at, so a race is exactly its laps.
    eng::Transform& derbyGrid = BuildGrid("DerbySpawnPoints", path, gridFront, track, layout);
    eng::Transform& infield = BuildInfield(path, track, layout);
    BuildRaceCameras(grid, path, track, kSceneField);
    // The sound manager of the logo scene carries on; a race started on its own brings one.
    BuildSoundManager();
    BuildRaceHud();

    // The damage showcase finds this object by its name and changes the race's values after the
    // build, so renaming it breaks that scene.
    eng::Entity& manager = eng::Entity::Create("RaceManager");
    BuildStartLights(path, track, manager.AddComponent<Vrek::StartLightControl>());
    Vrek::RaceManager& race = manager.AddComponent<Vrek::RaceManager>();
    manager.AddComponent<Vrek::ReplayManager>();
    race.pathContainer = &racePath;
    race.derbyPathContainer = &derbyPath;
    race.spawnpointContainer = &grid;
    race.derbySpawnPointContainer = &derbyGrid;
    race.spawnpointContainerInfield = &infield;
    // Receives the race component itself, so it has to come after that component is added.
    BuildBrakeZones(path, track, race);
    AuthorRace(race, teams);
}

std::vector<std::string> RegisterTrackScenes(const std::vector<std::string>& trackResources,
                                             const RegisteredTeams& teams) {
    std::vector<std::string> names;
    for (const std::string& resource : trackResources) {
        // A track file that fails to load costs only its own scenes; the loop goes on with the
        // next.
        const auto track = LoadOvalTrackData(resource);
        if (!track) continue;
        // `names` holds finished scene names, and a day scene bears the bare track name, so this
        // catches a repeated track and also one called "OvalNight" that comes after "Oval".
        if (std::find(names.begin(), names.end(), track->name) != names.end()) {
            eng::Log::Error(
                fmt::format("Track file {}: name '{}' is used by another track; the "
                            "track is left out",
                            resource, track->name));
            continue;
        }
        for (const TimeOfDay time : {TimeOfDay::Day, TimeOfDay::Sunset, TimeOfDay::Night}) {
            names.push_back(TrackSceneName(track->name, time));
            RegisterTrackData(names.back(), *track, time);
            // The callback outlives this loop, so it holds copies of the track and the teams
            // instead of references. It passes no layout, so registered scenes use the RaceLayout
            // defaults.
            eng::SceneManager::Register(
                names.back(), -1,
                [data = *track, time, teams](eng::Scene&) { BuildTrackScene(data, time, teams); });
        }
    }
    return names;
}

std::vector<std::string> RegisterRaceContent() {
    SetUpPhysicsLayers();
    RegisterRacerNames();
    RegisterMarkerTemplates();
    const RegisteredTeams teams = RegisterTeams();
    // A track scene races both teams of its own field: without them it would count down an
    // empty grid, so it is not offered at all, as a track whose file is broken.
    if (teams.superstock.size() < 2) {
        eng::Log::Warning(fmt::format(
            "No race scene is registered: a race needs two superstock teams and there are {}",
            teams.superstock.size()));
        // The layers, names, markers and any teams registered above stay in place; only the scenes
        // are withheld.
        return {};
    }
    // Order matters on a name clash: the earlier file keeps the name and the later one is left
    // out.
    return RegisterTrackScenes({"tracks/oval.json", "tracks/speedway.json"}, teams);
}

}  // namespace content
