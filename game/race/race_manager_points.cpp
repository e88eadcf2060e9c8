#include <algorithm>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/save_data.h"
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

Statistics* StatsOf(const eng::Handle<eng::Entity>& car) {
    return car ? car->GetComponent<Statistics>() : nullptr;
}

std::string PlayerTeamCode() {
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    const Statistics* stats = player != nullptr ? player->GetComponent<Statistics>() : nullptr;
    return stats != nullptr ? stats->racerDetails.trackCode : std::string();
}

// Numbers the places 1..n in the order the ranks give, so no two cars share a place even when a
// knocked-out car's kept rank meets a simulated one; ties go to the car still in the race.
void NumberPlaces(std::vector<Statistics*>& cars) {
    std::stable_sort(cars.begin(), cars.end(), [](const Statistics* a, const Statistics* b) {
        if (a->finishedRank != b->finishedRank) return a->finishedRank < b->finishedRank;
        if (a->knockedOut != b->knockedOut) return b->knockedOut;
        return a->rank < b->rank;
    });
    for (size_t i = 0; i < cars.size(); ++i)
        cars[i]->finishedRank = static_cast<int>(i) + 1;
}

}  // namespace

void RaceManager::SetRankForChampionshipRacer(std::string_view name, int rank) {
    for (const auto& record : racerList) {
        if (record && record->racerDetails.racerName == name) record->rank = rank;
    }
    UpdateChampionshipList();
}

void RaceManager::UpdateChampionshipList() {
    for (const auto& standing : championshipList) {
        if (!standing) continue;
        for (const auto& record : racerList) {
            if (record && record->racerDetails.racerName == standing->racerDetails.racerName)
                standing->rank = record->rank;
        }
    }
}

void RaceManager::SimulateFinishingPositions() {
    if (resultsSimulated) return;
    std::vector<Statistics*> cars;
    for (const auto& car : allDrivers) {
        if (Statistics* stats = StatsOf(car)) cars.push_back(stats);
    }
    for (Statistics* car : cars) {
        if (!car->finishedRace) continue;
        car->finishedRank = car->rank;
        if (car->rank > highestFinishedDriverRank && !car->knockedOut) {
            highestFinishedDriverRank = car->rank;
            eng::Log::Info(fmt::format("HIGHEST FINISHED RANK IS: {}", car->rank));
        }
    }
    eng::Log::Info(fmt::format("HIGHEST DRIVERS RANK THAT HAS ACTUALLY FINISHED IS: {}",
                               highestFinishedDriverRank));
    simulateDriversPositions.clear();
    for (Statistics* car : cars) {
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
    NumberPlaces(cars);
    ShowTeamsChampsPointsForRace();
}

void RaceManager::ShowTeamsChampsPointsForRace() {
    eng::Log::Info(fmt::format("SHOWTEAMSCHAMPSPOINTSFORRACECALLED!! AND THERE ARE {} CARS",
                               allDrivers.size()));
    const TeamsChampionshipManager* championship = TeamsChampionshipManager::Current();
    for (const auto& car : allDrivers) {
        Statistics* stats = StatsOf(car);
        if (stats == nullptr) continue;
        eng::Log::Info(fmt::format("DRIVER RANK!: {} RANK: {}", car->Name(), stats->finishedRank));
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
    if (context != nullptr) context->AllocateTeamsPoints();
    resultsSimulated = true;
}

void RaceManager::CountTeamWin() {
    Zekro_GameServices::ReportAchievement(
        isDemoDerby ? "firstderbyteamswin" : "firstsuperstockteamswin", 100);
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
        logo->SetTexture(team.teamLogo);
        logo->SetEnabled(true);
    }
    if (eng::Text* name = ui->winningTeamName.Get()) name->SetText(team.teamsName);
}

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
