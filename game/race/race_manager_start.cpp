#include "game/championships/quick_race_manager.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"

namespace Vrek {

void RaceManager::StartTheRace() {
    if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
    if (RaceUI* ui = RaceUI::instance.Get()) ui->RefreshInRaceStandings();
    SetRacerPreferences();
    if (QuickRaceManager::Current() != nullptr && showStartingGrid) {
        // Both teams wait on the grid until the player starts the countdown from the grid
        // panel; the state is set without refreshing the HUD's panels.
        _raceState = RaceState::StartingGrid;
    }
    // Without a starting grid the countdown starts here; it comes with the start sequence.
}

}  // namespace Vrek
