/*
 * Keeps one championship manager alive across scene loads and turns finishing ranks into points.
 * The first manager to wake holds the place until it is destroyed.
 */
#include "game/championships/teams_championship_manager.h"

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace Vrek {

eng::Handle<TeamsChampionshipManager> TeamsChampionshipManager::instance;

TeamsChampionshipManager* TeamsChampionshipManager::Current() {
    TeamsChampionshipManager* current = instance.Get();
    return current != nullptr && !current->IsDestroyed() ? current : nullptr;
}

void TeamsChampionshipManager::Awake() {
    // The newcomer goes and `instance` stays untouched, so waking a second manager cannot replace
    // the running championship's rounds and points.
    if (TeamsChampionshipManager* first = Current(); first != nullptr && first != this) {
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
}

int TeamsChampionshipManager::GetPointsForPosition(int position) const {
    const TeamsChampionshipData* data = teamschampionshipData.Get();
    const int entries = data != nullptr ? static_cast<int>(data->championshipPoints.size()) : 0;
    // Without championship data `entries` is 0, so every rank ends here. Otherwise rank 1 reads
    // index 0, and with 8 entries rank 9 scores 0.
    if (position < 1 || position > entries) {
        eng::Log::Warning(fmt::format(
            "The championship's points table has {} entries; finishing rank {} scores 0", entries,
            position));
        return 0;
    }
    return data->championshipPoints[position - 1];
}

}  // namespace Vrek
