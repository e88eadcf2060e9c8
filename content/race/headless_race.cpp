/*
 * Runs one whole race without a window and turns its end state into rows, with two formatters that
 * print those rows as text tables. RunHeadlessRace drives the order: HandOff stores the teams,
 * championship and player's car where the scene will look for them, the scene is loaded with the
 * player's seat switched to an AI car, and the countdown is ticked through to GO. RunToTheFlag
 * then ticks the race while Look samples the cars, and CollectRows merges those samples with the
 * race's own statistics. The limits are measured in game time, so they do not depend on how fast
 * the machine runs; the wall clock is only reported. The setup goes through engine-wide state
 * (player prefs, assets, entities, the random seed), so the order of the calls matters.
 */
#include "content/race/headless_race.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "content/cars/car_extras.h"
#include "content/race/race_hud.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/race_keys.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/replay_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

// Game seconds per tick, so 50 ticks make one second of racing.
constexpr float kStep = 0.02f;
// The player's car: the fourth racer of the home team.
constexpr int kPlayerRacer = 3;
// After the player's car has finished, the others get this long to come home.
constexpr double kWatchSeconds = 60;
// No race of the game lasts this long per lap, stoppages included.
constexpr double kSecondsPerLapLimit = 150;
// Game seconds to wait for GO after the countdown is asked for, which is at most about 1500 ticks.
constexpr double kGridSecondsLimit = 30;

// Index 0 is place 1. The same table goes into the championship data and out through
// HeadlessRacePoints, so a caller compares against the values the race was given.
const std::vector<int> kPoints = {20, 15, 12, 10, 8, 6, 4, 2};

using Vrek::RaceManager;
using Vrek::Statistics;

void Step() {
    eng::Engine::Tick(kStep);
}

double GameSeconds() {
    return eng::Time::GameTime();
}

// The teams carried into the race, as the championship hands them over, and the championship
// itself, whose points table scores the places: the class's teams racing three rounds on the
// track.
void HandOff(const std::vector<eng::Handle<Vrek::TeamsDrivers>>& teams, const std::string& track) {
    // The first team is home and the second away. The caller has already checked the number of
    // teams, so the indexing here relies on that.
    const Vrek::TeamsDrivers& home = *teams[0];
    // The player's car travels by name through the prefs, not as an object, so the name has to be
    // the one TeamCarName gives for this team and seat.
    eng::PlayerPrefs::SetString(Vrek::Keys::kPlayerVehicle, TeamCarName(home.Name(), kPlayerRacer));
    eng::PlayerPrefs::SetInt(Vrek::Keys::kPlayerPole, 1);
    Vrek::CreateQuickRace(home, *teams[1]);
    auto& championship =
        eng::Assets::CreateData<Vrek::TeamsChampionshipData>("Championships/Headless");
    championship.championshipName = "Headless";
    championship.teamschampionshipTeams = teams;
    const auto round =
        eng::Assets::Load<Vrek::QelTrackData>(fmt::format("{}/{}", kTrackDataFolder, track));
    // Three entries of the same track data, so the championship has rounds left after the one that
    // is run here.
    championship.teamschampionshipRounds.assign(3, {round});
    championship.championshipPoints = kPoints;
    championship.teamschampionshipRewards.resize(2);
    // The manager sits on an entity with the name the class itself defines, and it must exist
    // before the track scene is loaded. It points at the data created above instead of owning a
    // copy.
    eng::Entity& carrier = eng::Entity::Create(Vrek::TeamsChampionshipManager::kCarrierName);
    carrier.AddComponent<Vrek::TeamsChampionshipManager>().teamschampionshipData = &championship;
}

// The player's seat goes to the AI as well: the race spawns the AI version of the player's car,
// which is made the player's once the grid is set.
int DriveThePlayersSeatByAi(int laps) {
    // The listener runs later, during the load, so it takes the lap count by value. The returned
    // id must be unsubscribed after the load, or later scene loads would have their player car and
    // laps changed too.
    return eng::SceneManager::SubscribeSceneLoaded([laps](eng::Scene&) {
        RaceManager* race = RaceManager::instance.Get();
        // A scene without a race or a player's car is left as it is.
        if (race == nullptr || !race->playerCar) return;
        // Swaps the template for the one with the same name in the AI folder, before the race has
        // spawned its cars from it.
        race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
        race->totalLaps = laps;
    });
}

// Finds the spawned car that came from the player's template by comparing vehicle names, since the
// template itself is not on the track. The first match wins, so vehicle names have to differ
// within the field. Gives null when no car matches.
Statistics* SeatOfThePlayer(const RaceManager& race) {
    const std::string& vehicle =
        race.playerCar->GetComponent<Statistics>()->racerDetails.vehicleName;
    for (const auto& car : race.allDrivers) {
        Statistics* stats = car ? car->GetComponent<Statistics>() : nullptr;
        if (stats != nullptr && stats->racerDetails.vehicleName == vehicle) return stats;
    }
    return nullptr;
}

// A knocked-out car counts as home, because it will never cross the line. Empty slots and cars
// without statistics count too, so they cannot hold up the end of the race.
bool EveryCarHome(const RaceManager& race) {
    return std::all_of(race.allDrivers.begin(), race.allDrivers.end(), [](const auto& car) {
        const Statistics* stats = car ? car->template GetComponent<Statistics>() : nullptr;
        return stats == nullptr || stats->finishedRace || stats->knockedOut;
    });
}

// What the extras did to one car, watched every step.
struct Watched {
    eng::Handle<eng::Entity> car;
    eng::Handle<Dravo::VehicleAudio> audio;
    // Only the top gear, top rpm and finite flag are gathered here; CollectRows copies those three
    // into the row it reports.
    HeadlessRaceRow extras;
    // Counted by the car's impact listener, which outlives this record.
    std::shared_ptr<int> impacts = std::make_shared<int>(0);
};

std::vector<Watched> Watch(const RaceManager& race) {
    std::vector<Watched> watched;
    for (const auto& car : race.allDrivers) {
        if (!car) continue;
        watched.push_back({car, car->GetComponent<Dravo::VehicleAudio>(), {}});
        // The listener keeps its own share of the counter. A reference into the vector would
        // dangle as soon as the vector grew or the run ended, while the car may still report hits.
        if (auto* controller = car->GetComponent<Dravo::VehicleController>())
            controller->AddImpactListener(
                [counted = watched.back().impacts](const auto&) { ++*counted; });
    }
    return watched;
}

// Takes one sample of a car, called once per tick. The maxima only rise, and the finite flag only
// falls: one bad value in the whole race leaves it false.
void Look(Watched& w) {
    const eng::Entity* car = w.car.Get();
    if (car == nullptr) return;
    HeadlessRaceRow& e = w.extras;
    if (const Dravo::VehicleAudio* audio = w.audio.Get()) {
        e.topGear = std::max(e.topGear, audio->m_gear);
        e.topRpm = std::max(e.topRpm, audio->m_engineRpm);
        // Checked separately because the maximum above hides a NaN: the comparison with it is
        // false, so the old top rpm is kept.
        e.finite = e.finite && std::isfinite(audio->m_engineRpm);
    }
    const eng::Vec3 at = car->GetTransform().Position();
    e.finite = e.finite && std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
}

// Gives an empty handle when the scene has no such emitter, which LiveParticles then counts as 0
// particles.
eng::Handle<eng::ParticleSystem> Emitter(const char* name) {
    const eng::Entity* found = eng::Entity::Find(name);
    return found != nullptr ? found->GetComponent<eng::ParticleSystem>() : nullptr;
}

int LiveParticles(const eng::Handle<eng::ParticleSystem>& emitter) {
    const eng::ParticleSystem* system = emitter.Get();
    return system != nullptr ? system->ParticleCount() : 0;
}

// Runs the race from GO until the results can be worked out; counts the stoppages.
int RunToTheFlag(const RaceManager& race, int laps, std::vector<Watched>& watched,
                 HeadlessRaceResult& result) {
    // A reference into the result, so the flag is up to date whichever way the loop ends.
    bool& everyCarHome = result.everyCarHome;
    const double go = GameSeconds();
    // The backstop for a race that never completes: 12 laps give 1800 game seconds, or about 90000
    // ticks.
    const double limit = go + kSecondsPerLapLimit * laps;
    double completeAt = -1;
    int stoppages = 0;
    bool stopped = false;
    // Looked up once: the watching should cost the race next to nothing.
    const eng::Handle<eng::ParticleSystem> smoke = Emitter("EngineSmoke");
    const eng::Handle<eng::ParticleSystem> fire = Emitter("EngineFire");
    while (GameSeconds() < limit) {
        Step();
        for (Watched& w : watched)
            Look(w);
        result.mostSmoke = std::max(result.mostSmoke, LiveParticles(smoke));
        result.mostFire = std::max(result.mostFire, LiveParticles(fire));
        // Counts only the change from running to pending, so a stoppage that stays pending for 500
        // ticks adds one, not 500.
        if (race.StoppagePending() && !stopped) ++stoppages;
        stopped = race.StoppagePending();
        everyCarHome = EveryCarHome(race);
        if (everyCarHome) break;
        // The time is taken once, on the first tick that sees the race completed; -1 means not
        // yet. Completed at 900 s, the loop ends just after 960 s unless the last car comes home
        // earlier.
        if (race.raceCompleted && completeAt < 0) completeAt = GameSeconds();
        if (completeAt >= 0 && GameSeconds() - completeAt > kWatchSeconds) break;
    }
    return stoppages;
}

// Team mates share a track code, so a car with the player's code belongs to the home team and any
// other to the away team. If the team cannot be reached, the code stands in for its name.
std::string TeamOf(const Statistics& car, const std::string& homeCode,
                   const Vrek::QuickRaceManager& context) {
    const bool home = car.racerDetails.trackCode == homeCode;
    const Vrek::TeamsDrivers* team = (home ? context.team1 : context.team2).Get();
    return team != nullptr ? team->teamsName : car.racerDetails.trackCode;
}

// The car's state at the end: the out-of-shape body, the wheels off, the engine damage.
void TakeEnd(const eng::Entity& car, HeadlessRaceRow& row) {
    for (const char* part : {"Body/Shell", "Body/Cabin"}) {
        const eng::Transform* found = car.GetTransform().Find(part);
        const auto* filter =
            found != nullptr ? found->GetEntity().GetComponent<eng::MeshFilter>() : nullptr;
        // Having its own mesh is not enough to be dented: the vertices must differ from the shared
        // ones. This compares whole vertex lists, so it is done once per car at the end and not on
        // each tick.
        if (filter != nullptr && filter->HasOwnMesh() && filter->SharedMesh() != nullptr &&
            filter->ShownMesh()->Vertices() != filter->SharedMesh()->Vertices())
            row.dented = true;
    }
    for (const auto* wheel : car.GetComponentsInChildren<Dravo::VehicleWheel>(true))
        row.wheelsLost += wheel->IsEnabled() ? 0 : 1;
    if (const auto* ai = car.GetComponent<Vrek::OpponentControl>())
        row.engineDamage = ai->engineDamage;
    // A car may carry the AI's driver component, the player's or both; the larger damage count is
    // reported.
    if (const auto* input = car.GetComponent<Vrek::PlayerInputControl>())
        row.engineDamage = std::max(row.engineDamage, input->EngineDamageCount());
}

// Needs the quick race to be still current and the finishing positions already settled. The player
// is used only for the home team's code.
void CollectRows(const RaceManager& race, const Statistics& player,
                 const std::vector<Watched>& watched, HeadlessRaceResult& result) {
    const Vrek::QuickRaceManager& context = *Vrek::QuickRaceManager::Current();
    result.homeTeam = context.team1->teamsName;
    result.awayTeam = context.team2->teamsName;
    result.homePoints = context.team1Points;
    result.awayPoints = context.team2Points;
    for (const auto& car : race.allDrivers) {
        const Statistics* stats = car ? car->GetComponent<Statistics>() : nullptr;
        if (stats == nullptr) continue;
        HeadlessRaceRow row;
        row.place = stats->finishedRank;
        row.name = stats->racerDetails.racerName;
        row.team = TeamOf(*stats, player.racerDetails.trackCode, context);
        // The counter stands one above the laps completed: 13 in a 12-lap race gives 12, and 0 on
        // the grid is held at 0 instead of -1.
        row.laps = std::clamp(stats->lap - 1, 0, race.totalLaps);
        row.knockedOut = stats->knockedOut;
        // A knocked-out car is not reported as finished, even if the race has flagged it so.
        row.finished = stats->finishedRace && !stats->knockedOut;
        row.totalTime = stats->knockedOut ? "DNF" : stats->totalRaceTime;
        row.bestLap = stats->bestLapTime.empty() ? "--:--:--" : stats->bestLapTime;
        row.points = stats->championshipPoints;
        // Matched by entity, not by position in the list, because Watch leaves out empty slots.
        for (const Watched& w : watched) {
            if (w.car.Get() != car.Get()) continue;
            const HeadlessRaceRow& e = w.extras;
            row.impacts = *w.impacts;
            row.topGear = e.topGear;
            row.topRpm = e.topRpm;
            row.finite = e.finite;
        }
        TakeEnd(*car, row);
        result.rows.push_back(std::move(row));
    }
    std::sort(result.rows.begin(), result.rows.end(),
              [](const HeadlessRaceRow& a, const HeadlessRaceRow& b) { return a.place < b.place; });
}

}  // namespace

// The header and the rows repeat the same column widths and must be changed together. Widths are
// minimums: a name over 22 characters is printed whole and pushes its line to the right.
std::string FormatExtras(const HeadlessRaceResult& result) {
    std::string out =
        fmt::format("{:>5}  {:<22} {:>4}  {:>6}  {:>6}  {:>6}  {:>4}  {:>6}\n", "Place", "Name",
                    "Hits", "Dented", "Wheels", "Engine", "Gear", "Rpm");
    for (const HeadlessRaceRow& row : result.rows) {
        out += fmt::format("{:>5}  {:<22} {:>4}  {:>6}  {:>6}  {:>6}  {:>4}  {:>6.0f}\n", row.place,
                           row.name, row.impacts, row.dented ? "yes" : "no",
                           row.wheelsLost == 0 ? "-" : fmt::format("{} off", row.wheelsLost),
                           row.engineDamage, row.topGear, row.topRpm);
    }
    out +=
        fmt::format("most smoke particles {}, most flames {}\n", result.mostSmoke, result.mostFire);
    return out;
}

const std::vector<int>& HeadlessRacePoints() {
    return kPoints;
}

// Each early return leaves `ran` false and says why in `error`; only the last lines set `ran`.
HeadlessRaceResult RunHeadlessRace(const HeadlessRaceOptions& options) {
    HeadlessRaceResult result;
    // Registration comes first, as it provides both the list of valid tracks and the team assets
    // loaded below.
    const std::vector<std::string> scenes = RegisterRaceContent();
    if (std::find(scenes.begin(), scenes.end(), options.track) == scenes.end()) {
        result.error = fmt::format("'{}' is not a track; the tracks are: {}", options.track,
                                   fmt::join(scenes, ", "));
        return result;
    }
    const auto teams = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kSuperstockTeamsFolder);
    if (teams.size() != Vrek::TeamsChampionshipData::kTeams || options.laps < 1) {
        result.error = options.laps < 1 ? "Laps start at 1"
                                        : fmt::format("The race needs the {} superstock teams",
                                                      Vrek::TeamsChampionshipData::kTeams);
        return result;
    }
    HandOff(teams, options.track);
    // This tick has to come before the seeding, so that random numbers drawn during it do not
    // shift the race's own sequence.
    Step();
    // The race runs from its seed, whatever the championship's draw took.
    eng::Random::InitState(options.seed);
    // The subscription brackets exactly one load: it is made before the scene is asked for and
    // dropped after the tick that follows.
    const int subscription = DriveThePlayersSeatByAi(options.laps);
    eng::SceneManager::LoadScene(options.track);
    Step();
    eng::SceneManager::UnsubscribeSceneLoaded(subscription);
    Step();
    RaceManager* race = RaceManager::instance.Get();
    Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get();
    // A missing race also gives a null player, so the check below covers the race, its HUD and the
    // player's car.
    Statistics* player = race != nullptr ? SeatOfThePlayer(*race) : nullptr;
    if (hud == nullptr || player == nullptr) {
        result.error = fmt::format("'{}' holds no race with its HUD", options.track);
        return result;
    }
    player->GetEntity().SetTag(Vrek::kPlayerTag);
    race->enableReplay = options.replay;
    // Switched off before the countdown starts, so the cars run the whole race without the extras.
    if (!options.extras) {
        for (const auto& car : race->allDrivers) {
            if (car) SetCarExtrasEnabled(*car, false);
        }
    }
    std::vector<Watched> watched = Watch(*race);
    hud->StartCountDown(kGridStartDelay);
    const double grid = GameSeconds();
    while (!race->raceStarted && GameSeconds() - grid < kGridSecondsLimit)
        Step();

    const double go = GameSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    result.stoppages = RunToTheFlag(*race, options.laps, watched, result);
    // Cars may still be out when the loop ends. Their places must be settled before CollectRows
    // reads rank, time and points.
    race->SimulateFinishingPositions();
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.simulatedSeconds = GameSeconds() - go;
    CollectRows(*race, *player, watched, result);
    // Without a replay manager the frame and byte counts stay 0.
    if (const Vrek::ReplayManager* replay = Vrek::ReplayManager::instance.Get()) {
        result.replayFrames = replay->GetTotalFrames();
        result.replayBytes = replay->RecordingBytes();
    }
    result.ran = true;
    return result;
}

std::string FormatResults(const HeadlessRaceResult& result) {
    std::string out = fmt::format("{:>5}  {:<22} {:<18} {:>4}  {:>10}  {:>10}  {:>6}\n", "Place",
                                  "Name", "Team", "Laps", "Total time", "Best lap", "Points");
    for (const HeadlessRaceRow& row : result.rows) {
        out += fmt::format("{:>5}  {:<22} {:<18} {:>4}  {:>10}  {:>10}  {:>6}\n", row.place,
                           row.name, row.team, row.laps, row.totalTime, row.bestLap, row.points);
    }
    // The ending is dropped for exactly one: "0 stoppages", "1 stoppage", "2 stoppages".
    out += fmt::format("{}: {} points, {}: {} points; {} stoppage{}\n", result.homeTeam,
                       result.homePoints, result.awayTeam, result.awayPoints, result.stoppages,
                       result.stoppages == 1 ? "" : "s");
    return out;
}

}  // namespace content
