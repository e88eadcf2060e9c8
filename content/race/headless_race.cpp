#include "content/race/headless_race.h"

#include <algorithm>
#include <chrono>

#include <fmt/core.h>
#include <fmt/ranges.h>

#include "content/race/race_hud.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/race_keys.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"

namespace content {

namespace {

constexpr float kStep = 0.02f;
// The player's car: the fourth racer of the home team.
constexpr int kPlayerRacer = 3;
// After the player's car has finished, the others get this long to come home.
constexpr double kWatchSeconds = 60;
// No race of the game lasts this long per lap, stoppages included.
constexpr double kSecondsPerLapLimit = 150;
constexpr double kGridSecondsLimit = 30;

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
    const Vrek::TeamsDrivers& home = *teams[0];
    eng::PlayerPrefs::SetString(Vrek::Keys::kPlayerVehicle, TeamCarName(home.Name(), kPlayerRacer));
    eng::PlayerPrefs::SetInt(Vrek::Keys::kPlayerPole, 1);
    Vrek::CreateQuickRace(home, *teams[1]);
    auto& championship =
        eng::Assets::CreateData<Vrek::TeamsChampionshipData>("Championships/Headless");
    championship.championshipName = "Headless";
    championship.teamschampionshipTeams = teams;
    const auto round =
        eng::Assets::Load<Vrek::QelTrackData>(fmt::format("{}/{}", kTrackDataFolder, track));
    championship.teamschampionshipRounds.assign(3, {round});
    championship.championshipPoints = kPoints;
    championship.teamschampionshipRewards.resize(2);
    eng::Entity& carrier = eng::Entity::Create(Vrek::TeamsChampionshipManager::kCarrierName);
    carrier.AddComponent<Vrek::TeamsChampionshipManager>().teamschampionshipData = &championship;
}

// The player's seat goes to the AI as well: the race spawns the AI version of the player's car,
// which is made the player's once the grid is set.
int DriveThePlayersSeatByAi(int laps) {
    return eng::SceneManager::SubscribeSceneLoaded([laps](eng::Scene&) {
        RaceManager* race = RaceManager::instance.Get();
        if (race == nullptr || !race->playerCar) return;
        race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
        race->totalLaps = laps;
    });
}

Statistics* SeatOfThePlayer(const RaceManager& race) {
    const std::string& vehicle =
        race.playerCar->GetComponent<Statistics>()->racerDetails.vehicleName;
    for (const auto& car : race.allDrivers) {
        Statistics* stats = car ? car->GetComponent<Statistics>() : nullptr;
        if (stats != nullptr && stats->racerDetails.vehicleName == vehicle) return stats;
    }
    return nullptr;
}

bool EveryCarHome(const RaceManager& race) {
    return std::all_of(race.allDrivers.begin(), race.allDrivers.end(), [](const auto& car) {
        const Statistics* stats = car ? car->template GetComponent<Statistics>() : nullptr;
        return stats == nullptr || stats->finishedRace || stats->knockedOut;
    });
}

// Runs the race from GO until the results can be worked out; counts the stoppages.
int RunToTheFlag(const RaceManager& race, int laps, bool& everyCarHome) {
    const double go = GameSeconds();
    const double limit = go + kSecondsPerLapLimit * laps;
    double completeAt = -1;
    int stoppages = 0;
    bool stopped = false;
    while (GameSeconds() < limit) {
        Step();
        if (race.StoppagePending() && !stopped) ++stoppages;
        stopped = race.StoppagePending();
        everyCarHome = EveryCarHome(race);
        if (everyCarHome) break;
        if (race.raceCompleted && completeAt < 0) completeAt = GameSeconds();
        if (completeAt >= 0 && GameSeconds() - completeAt > kWatchSeconds) break;
    }
    return stoppages;
}

std::string TeamOf(const Statistics& car, const std::string& homeCode,
                   const Vrek::QuickRaceManager& context) {
    const bool home = car.racerDetails.trackCode == homeCode;
    const Vrek::TeamsDrivers* team = (home ? context.team1 : context.team2).Get();
    return team != nullptr ? team->teamsName : car.racerDetails.trackCode;
}

void CollectRows(const RaceManager& race, const Statistics& player, HeadlessRaceResult& result) {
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
        row.laps = std::clamp(stats->lap - 1, 0, race.totalLaps);
        row.knockedOut = stats->knockedOut;
        row.finished = stats->finishedRace && !stats->knockedOut;
        row.totalTime = stats->knockedOut ? "DNF" : stats->totalRaceTime;
        row.bestLap = stats->bestLapTime.empty() ? "--:--:--" : stats->bestLapTime;
        row.points = stats->championshipPoints;
        result.rows.push_back(std::move(row));
    }
    std::sort(result.rows.begin(), result.rows.end(),
              [](const HeadlessRaceRow& a, const HeadlessRaceRow& b) { return a.place < b.place; });
}

}  // namespace

const std::vector<int>& HeadlessRacePoints() {
    return kPoints;
}

HeadlessRaceResult RunHeadlessRace(const HeadlessRaceOptions& options) {
    HeadlessRaceResult result;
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
    Step();
    // The race runs from its seed, whatever the championship's draw took.
    eng::Random::InitState(options.seed);
    const int subscription = DriveThePlayersSeatByAi(options.laps);
    eng::SceneManager::LoadScene(options.track);
    Step();
    eng::SceneManager::UnsubscribeSceneLoaded(subscription);
    Step();
    RaceManager* race = RaceManager::instance.Get();
    Vrek::RaceUI* hud = Vrek::RaceUI::instance.Get();
    Statistics* player = race != nullptr ? SeatOfThePlayer(*race) : nullptr;
    if (hud == nullptr || player == nullptr) {
        result.error = fmt::format("'{}' holds no race with its HUD", options.track);
        return result;
    }
    player->GetEntity().SetTag(Vrek::kPlayerTag);
    hud->StartCountDown(kGridStartDelay);
    const double grid = GameSeconds();
    while (!race->raceStarted && GameSeconds() - grid < kGridSecondsLimit)
        Step();

    const double go = GameSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    result.stoppages = RunToTheFlag(*race, options.laps, result.everyCarHome);
    race->SimulateFinishingPositions();
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.simulatedSeconds = GameSeconds() - go;
    CollectRows(*race, *player, result);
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
    out += fmt::format("{}: {} points, {}: {} points; {} stoppage{}\n", result.homeTeam,
                       result.homePoints, result.awayTeam, result.awayPoints, result.stoppages,
                       result.stoppages == 1 ? "" : "s");
    return out;
}

}  // namespace content
