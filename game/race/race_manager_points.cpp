#include "game/race/race_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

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

// The winning team's logo and name go to the HUD, which fills this in.
void RaceManager::ShowWinningTeam() {}

}  // namespace Vrek
