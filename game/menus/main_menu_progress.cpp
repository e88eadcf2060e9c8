#include <fmt/core.h>

#include "engine/core/log.h"
#include "game/menus/main_menu.h"
#include "game/shell/player_info.h"

namespace Vrek {

namespace {

// Buying with credits, paying out championship winnings and the trophy cabinet's records are not
// in the game yet; their buttons are there and lead here.
void NotOpenYet(std::string_view what) {
    eng::Log::Info(fmt::format("Main menu: {} is not open yet", what));
}

}  // namespace

void MainMenu::Buy() {
    ButtonSFX();
    NotOpenYet("buying with credits");
}

void MainMenu::AcceptPrompt() {
    NotOpenYet("buying with credits");
}

void MainMenu::ClosePromptPanel() {
    if (promptPanel) promptPanel->SetActive(false);
    UpdateUI();
}

void MainMenu::CloseWinningPanel() {
    if (winningPanel) winningPanel->SetActive(false);
    NotOpenYet("paying out winnings");
}

// Until purchases are stored, every list keeps the locks it was authored with.
void MainMenu::CheckForUnlockedVehiclesAndTracks() {}
void MainMenu::LoadTrophies() {}
void MainMenu::ShowTrophies() {}
void MainMenu::NewTracksCheckUnlocked() {}
void MainMenu::ShowWinningRewards() {}

// After a cloud restore replaced the save file: the menu's data again, without the start's
// winnings, music, sliders, player name or change of screen. The pending prize is read again too,
// so the old file's prize held in memory is not written over the restored one.
void MainMenu::ReloadAfterRestore() {
    LoadMenuData();
    PlayerInfo::ReloadPendingRewards();
    RefreshLists();
}

}  // namespace Vrek
