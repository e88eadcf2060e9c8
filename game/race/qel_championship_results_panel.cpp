/*
 * Shows the round being raced and copies the race's standings into the table. The round text is
 * written once in Start, while the rows are refilled on each call of UpdateChampionshipResults.
 */
#include "game/race/qel_championship_results_panel.h"

#include <string>

#include <fmt/core.h>

#include "game/championships/qel_championship_manager.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

eng::Handle<QelChampionshipResultsPanel> QelChampionshipResultsPanel::instance;

void QelChampionshipResultsPanel::Awake() {
    instance = this;
}

void QelChampionshipResultsPanel::Start() {
    const QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (!championshipRound || championship == nullptr) return;
    // The round index counts from 0, so index 1 of 5 rounds reads "2/5".
    championshipRound->SetText(fmt::format("{}/{}", championship->roundIndex + 1,
                                           championship->qelchampionshipRounds().size()));
}

void QelChampionshipResultsPanel::UpdateChampionshipResults() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    const auto& standings = race->championshipList;
    // One index serves both the standings and the rows, so the row count must not exceed either.
    for (size_t i = 0; i < RowsFor(standings.size()); ++i) {
        const Statistics* record = standings[i].Get();
        // An empty record leaves its row as it is, and the records after it keep their own rows.
        if (record == nullptr) continue;
        const EntryInfo& row = raceEntry[i];
        SetCell(row.position, std::to_string(record->championshipPosition));
        SetCell(row.name, record->racerInformation.racerName);
        SetCell(row.vehicle, record->GetVehicle());
        SetCell(row.totalPoints, std::to_string(record->championshipPoints));
        SetCell(row.pointsRound1, std::to_string(record->round1Points));
        SetCell(row.pointsRound2, std::to_string(record->round2Points));
        SetCell(row.pointsRound3, std::to_string(record->round3Points));
    }
}

}  // namespace Vrek
