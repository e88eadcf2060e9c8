/*
 * Lists the championship's racers in their stored order with the car and starting slot of each.
 * Start fills the table once; a later change to the racers shows only after another call of
 * UpdateChampionshipGridsUI.
 */
#include "game/race/qel_grid_panel.h"

#include <string>

#include "engine/core/entity.h"
#include "game/championships/qel_championship_manager.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

eng::Handle<QelGridPanel> QelGridPanel::instance;

void QelGridPanel::Awake() {
    instance = this;
}

void QelGridPanel::Start() {
    UpdateChampionshipGridsUI();
}

void QelGridPanel::UpdateChampionshipGridsUI() {
    const QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (!RaceManager::instance || championship == nullptr) return;
    const auto& racers = championship->qelchampionshipRacers;
    for (size_t i = 0; i < RowsFor(racers.size()); ++i) {
        const QelChampionshipRacer& racer = racers[i];
        const EntryInfo& row = raceEntry[i];
        SetCell(row.name, racer.name);
        const eng::Entity* car = racer.vehicle.Get();
        // A racer without a car, or whose car has no Statistics, gets a blank vehicle cell but
        // still shows its name and slots.
        const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        SetCell(row.vehicle, stats != nullptr ? stats->GetVehicle() : "");
        // Slots are stored from 0, so a stored 0 shows as "1".
        SetCell(row.gridsRound1, std::to_string(racer.gridsRace1 + 1));
        SetCell(row.gridsRound2, std::to_string(racer.gridsRace2 + 1));
        SetCell(row.gridsRound3, std::to_string(racer.gridsRace3 + 1));
    }
}

}  // namespace Vrek
