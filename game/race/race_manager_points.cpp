/*
 * Turns race ranks into places, points and standings along two paths. A championship round adds
 * points to the records in racerList, sorts championshipList by total and copies the player's
 * standing to his car. A team race works on allDrivers instead: cars still driving are given
 * shuffled places behind the finishers, places become points, points become team totals, and the
 * winner's team is shown. Records and cars are matched by racer name, so names must be unique, and
 * both point passes add to running totals, so each is meant for one call per race.
 */
#include <algorithm>

#include <fmt/core.h>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/save_data.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/race_keys.h"
#include "game/common/shuffle.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/shell/zekro_game_services.h"

namespace Vrek {

namespace {

// Covers both an empty handle and a car without Statistics, so callers need a single null test.
Statistics* StatsOf(const eng::Handle<eng::Entity>& car) {
    return car ? car->GetComponent<Statistics>() : nullptr;
}

// Gives an empty string when there is no player car or it has no Statistics.
std::string PlayerTeamCode() {
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    const Statistics* stats = player != nullptr ? player->GetComponent<Statistics>() : nullptr;
    return stats != nullptr ? stats->racerDetails.trackCode : std::string();
}

// Numbers the places 1..n in the order the ranks give, so no two cars share a place even when a
// knocked-out car's kept rank meets a simulated one; ties go to the car still in the race.
void NumberPlaces(std::vector<Statistics*>& cars) {
    std::stable_sort(cars.begin(), cars.end(), [](const Statistics* a, const Statistics* b) {
        // Suppose a running car is simulated into place 5 while a knocked-out car kept rank 5: the
        // running car stays fifth and the other becomes sixth. Race rank settles ties that remain.
        if (a->finishedRank != b->finishedRank) return a->finishedRank < b->finishedRank;
        if (a->knockedOut != b->knockedOut) return b->knockedOut;
        return a->rank < b->rank;
    });
    for (size_t i = 0; i < cars.size(); ++i)
        cars[i]->finishedRank = static_cast<int>(i) + 1;
}

constexpr int kTopPlaces = 6;

}  // namespace

eng::ServiceEvent<>& RaceManager::OnRacePositionsChange() {
    // A function-local static is built on the first call, so it exists no matter which caller
    // comes first. The comma expression below makes the hook registration run once, together with
    // that first call.
    static eng::ServiceEvent<> event;
    // Registered on first use so a test's engine reset never sees another test's listeners.
    static const bool registered = (eng::Engine::AddResetHook([] { event = {}; }), true);
    (void)registered;
    return event;
}

void RaceManager::UpdateRacePositions() {
    for (size_t i = 0; i < racerList.size(); ++i) {
        // A dead handle still uses up its index, so the cars behind it keep the rank their list
        // position gives.
        if (Statistics* record = racerList[i].Get()) record->rank = static_cast<int>(i) + 1;
    }
    OnRacePositionsChange().Raise();
}

// Adds this round's points to the running totals, so a second call in the same round would count
// them twice. With 10 points in round 0 and 6 in round 1, a record ends at 16 in total with round
// fields 10, 6 and 0.
void RaceManager::UpdateChampionshipPositions() {
    QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (championship == nullptr) return;
    UpdateChampionshipList();
    const int round = championship->roundIndex;
    for (const auto& handle : racerList) {
        Statistics* record = handle.Get();
        if (record == nullptr) continue;
        // A knocked-out car scores nothing, and its round shows the nothing it scored.
        const int p = record->knockedOut ? 0 : championship->GetPointsForPosition(record->rank);
        record->championshipPoints += p;
        // Fields of later rounds are zeroed because the records outlive a championship and could
        // still show the last one's values. An index of 2 or more goes to the third field.
        if (round <= 0) {
            record->round1Points = p;
            record->round2Points = 0;
            record->round3Points = 0;
        } else if (round == 1) {
            record->round2Points = p;
            record->round3Points = 0;
        } else {
            record->round3Points = p;
        }
        // The championship gets the new total, not just the points of this round.
        championship->SetPointsForRacer(record->racerInformation.racerName,
                                        record->championshipPoints);
    }
    std::stable_sort(championshipList.begin(), championshipList.end(),
                     [](const eng::Handle<Statistics>& a, const eng::Handle<Statistics>& b) {
                         // Dead handles sort to the end, which keeps the places of live records
                         // gapless. Two dead ones compare as equal, as a strict ordering requires.
                         if (!a || !b) return a && !b;
                         if (a->championshipPoints != b->championshipPoints)
                             return a->championshipPoints > b->championshipPoints;
                         // By tag, descending: the player before his opponents.
                         return a->Tag() > b->Tag();
                     });
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    Statistics* playerStats = player != nullptr ? player->GetComponent<Statistics>() : nullptr;
    for (size_t i = 0; i < championshipList.size(); ++i) {
        Statistics* record = championshipList[i].Get();
        if (record == nullptr) continue;
        record->championshipPosition = static_cast<int>(i) + 1;
        // The sorted record may be a template rather than the car on the track, so the player's
        // standing is copied to his own Statistics by name.
        if (playerStats != nullptr &&
            record->racerDetails.racerName == playerStats->racerDetails.racerName)
            playerStats->championshipPosition = record->championshipPosition;
    }
    // Raised after all standings are written, so listeners do not see a half-updated table.
    OnRacePositionsChange().Raise();
}

// Builds two lists: one holds the entities of the placed records, the other the entities of all
// Statistics with a matching name. Their lengths can differ, so an index into one must not be used
// for the other.
void RaceManager::AddTop6Drivers() {
    qeltop6Racers.clear();
    qeltop6RacersNames.clear();
    const std::vector<Statistics*> cars = eng::Entity::FindObjectsOfType<Statistics>();
    for (const auto& handle : championshipList) {
        const Statistics* record = handle.Get();
        // Position 0 is a record not yet placed.
        if (record == nullptr || record->championshipPosition < 1 ||
            record->championshipPosition > kTopPlaces)
            continue;
        qeltop6RacersNames.emplace_back(&record->GetEntity());
        // Reached only for a record placed first to sixth, so a first round with all positions at
        // 0 leaves totalRacers alone.
        totalRacers = static_cast<int>(cars.size());
        for (Statistics* car : cars) {
            if (car->racerDetails.racerName == record->racerDetails.racerName)
                qeltop6Racers.emplace_back(&car->GetEntity());
        }
    }
}

void RaceManager::SetRankForChampionshipRacer(std::string_view name, int rank) {
    for (const auto& record : racerList) {
        if (record && record->racerDetails.racerName == name) record->rank = rank;
    }
    UpdateChampionshipList();
}

// The two lists are ordered differently, hence the search by name instead of by index. A standing
// without a match keeps its old rank.
void RaceManager::UpdateChampionshipList() {
    for (const auto& standing : championshipList) {
        if (!standing) continue;
        for (const auto& record : racerList) {
            if (record && record->racerDetails.racerName == standing->racerDetails.racerName)
                standing->rank = record->rank;
        }
    }
}

// Settles the places when the race ends for the player before all cars are home. If ranks 1 to 3
// have finished, the cars on 4, 5 and 6 share those places in random order. The resultsSimulated
// flag, set at the end of ShowTeamsChampsPointsForRace, makes later calls return at once.
void RaceManager::SimulateFinishingPositions() {
    if (resultsSimulated) return;
    std::vector<Statistics*> cars;
    for (const auto& car : allDrivers) {
        if (Statistics* stats = StatsOf(car)) cars.push_back(stats);
    }
    for (Statistics* car : cars) {
        if (!car->finishedRace) continue;
        car->finishedRank = car->rank;
        // A knock-out also sets finishedRace, so without this test a knocked-out car near the back
        // would raise the mark and leave fewer cars to simulate.
        if (car->rank > highestFinishedDriverRank && !car->knockedOut) {
            highestFinishedDriverRank = car->rank;
            eng::Log::Info(fmt::format("HIGHEST FINISHED RANK IS: {}", car->rank));
        }
    }
    eng::Log::Info(fmt::format("HIGHEST DRIVERS RANK THAT HAS ACTUALLY FINISHED IS: {}",
                               highestFinishedDriverRank));
    simulateDriversPositions.clear();
    for (Statistics* car : cars) {
        // A second pass is needed because the highest finished rank is known only after the first.
        // A car ranked ahead of that mark keeps its rank even if it is still driving.
        if (car->rank <= highestFinishedDriverRank || car->knockedOut || car->finishedRace) {
            car->finishedRank = car->rank;
        } else {
            simulateDriversPositions.emplace_back(&car->GetEntity());
        }
    }
    ShuffleList(simulateDriversPositions);
    for (size_t i = 0; i < simulateDriversPositions.size(); ++i)
        StatsOf(simulateDriversPositions[i])->finishedRank =
            highestFinishedDriverRank + 1 + static_cast<int>(i);
    // Must come before the points, which are looked up by finishedRank.
    NumberPlaces(cars);
    ShowTeamsChampsPointsForRace();
}

// Points are first written for all drivers and then summed per team. It does not test
// resultsSimulated itself, so a direct second call would add to the team totals again.
void RaceManager::ShowTeamsChampsPointsForRace() {
    eng::Log::Info(fmt::format("SHOWTEAMSCHAMPSPOINTSFORRACECALLED!! AND THERE ARE {} CARS",
                               allDrivers.size()));
    const TeamsChampionshipManager* championship = TeamsChampionshipManager::Current();
    for (const auto& car : allDrivers) {
        Statistics* stats = StatsOf(car);
        if (stats == nullptr) continue;
        eng::Log::Info(fmt::format("DRIVER RANK!: {} RANK: {}", car->Name(), stats->finishedRank));
        // Assigned, not added: here the field holds the points of this race alone. A knocked-out
        // car, or a race without a teams championship, gives 0.
        stats->championshipPoints = stats->knockedOut || championship == nullptr
                                        ? 0
                                        : championship->GetPointsForPosition(stats->finishedRank);
    }
    QuickRaceManager* context = QuickRaceManager::Current();
    const std::string playerCode = PlayerTeamCode();
    for (const auto& car : allDrivers) {
        Statistics* stats = StatsOf(car);
        if (stats == nullptr) continue;
        const bool playersTeam = stats->racerDetails.trackCode == playerCode;
        // A car whose code differs from the player's counts for team 2.
        if (context != nullptr)
            (playersTeam ? context->team1Points : context->team2Points) +=
                stats->championshipPoints;
        if (stats->finishedRank == 1) {
            if (context != nullptr) {
                if (const TeamsDrivers* team =
                        (playersTeam ? context->team1 : context->team2).Get())
                    ShowTeamWin(*team);
            }
            // Team wins count only in a race between two teams.
            if (playersTeam && context != nullptr) CountTeamWin();
        }
        stats->finishedRace = true;
    }
    // Called after the loop because the team totals are complete only then.
    if (context != nullptr) context->AllocateTeamsPoints();
    resultsSimulated = true;
}

void RaceManager::CountTeamWin() {
    Zekro_GameServices::ReportAchievement(
        isDemoDerby ? "firstderbyteamswin" : "firstsuperstockteamswin", 100);
    // Counted before saving and reporting, so this win is included. The factors turn wins into
    // percent: 10 wins report 40, 20 and 10 for the three goals.
    teamWins += 1;
    eng::SaveData::Save(Keys::kTeamWins, teamWins);
    Zekro_GameServices::ReportAchievement("25wins", teamWins * 4);
    Zekro_GameServices::ReportAchievement("50wins", teamWins * 2);
    Zekro_GameServices::ReportAchievement("100wins", teamWins);
}

void RaceManager::ShowTeamWin(const TeamsDrivers& team) const {
    RaceUI* ui = RaceUI::instance.Get();
    if (ui == nullptr) return;
    if (eng::Image* logo = ui->winningTeamLogo.Get()) {
        // The texture is set before the image is enabled, so an earlier logo does not appear.
        logo->SetTexture(team.teamLogo);
        logo->SetEnabled(true);
    }
    if (eng::Text* name = ui->winningTeamName.Get()) name->SetText(team.teamsName);
}

// Goes by the live rank instead of finishedRank and changes no points or win count, so it can be
// called repeatedly.
void RaceManager::ShowWinningTeam() {
    const QuickRaceManager* context = QuickRaceManager::Current();
    if (context == nullptr) return;
    const std::string playerCode = PlayerTeamCode();
    for (const auto& car : allDrivers) {
        const Statistics* stats = StatsOf(car);
        if (stats == nullptr || stats->rank != 1) continue;
        const bool playersTeam = stats->racerDetails.trackCode == playerCode;
        if (const TeamsDrivers* team = (playersTeam ? context->team1 : context->team2).Get())
            ShowTeamWin(*team);
    }
}

}  // namespace Vrek
