#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_keys.h"

namespace Vrek {

using widgets::SetText;

namespace {

// The championship itself (its draw, rounds and hub) is not in the game yet: these screens lead
// up to it and stop there.
void ChampionshipsNotOpen(std::string_view what) {
    eng::Log::Info(fmt::format("Main menu: {} opens with the teams championship", what));
}

}  // namespace

void MainMenu::ChooseSSChamps() {
    ChooseClass(false);
    Championship();
}

void MainMenu::ChooseDerbyChamps() {
    ChooseClass(true);
    Championship();
}

void MainMenu::Championship() {
    if (eng::SaveData::Load<bool>(ChampionshipKeys::kInProgress, false)) {
        state = State::ChampionshipInProgress;
    } else {
        state = State::ChampionshipTeamSelect;
        CycleChampionshipTeams();
    }
    UpdateUI();
    ButtonSFX();
}

void MainMenu::SelectChampionshipTeam() {
    const MenuTeams* team = ClaimSelectedTeam();
    if (team == nullptr) return;
    state = State::ChampionshipVehicleSelect;
    CycleVehicles();
    LoadTeamsVehicles();
    eng::SaveData::Save<std::string>(ChampionshipKeys::kTeam, team->teamData->Name());
    ButtonSFX();
}

void MainMenu::ChooseChampionshipVehicle() {
    eng::PlayerPrefs::SetInt(MenuKeys::kSelectedVehicle, vehicleIndex);
    AddPlayerVehicle();
    state = choseDerbyTeams ? State::ChampionshipDerbySelect : State::ChampionshipSelect;
    UpdateUI();
    if (const TeamsVehicle* car = SelectedVehicle())
        eng::SaveData::Save<std::string>(ChampionshipKeys::kVehicle, car->resourceName);
}

void MainMenu::StartChampionship() {
    ChampionshipsNotOpen("starting a championship");
}

void MainMenu::NewChampionship() {
    ChampionshipsNotOpen("starting over");
}

void MainMenu::ContinueChampionship() {
    ChampionshipsNotOpen("continuing a championship");
}

void MainMenu::CycleChampionshipTeams() {
    if (const MenuTeams* team = SelectedTeam()) {
        if (championshipTeamLogo && team->teamLogo)
            championshipTeamLogo->SetTexture(team->teamLogo);
        if (team->teamData) SetText(teamName, team->teamData->Name());
    }
    CycleVehicles();
    LoadTeamsVehicles();
}

void MainMenu::CycleChampionships() {
    const auto* entry = Entry(ClassChampionships(), championshipIndex, "championships");
    const TeamsChampionshipData* championship = entry != nullptr ? entry->Get() : nullptr;
    if (championship == nullptr) return;
    if (championshipLogo && championship->championshipImage)
        championshipLogo->SetTexture(championship->championshipImage);
    SetText(championshipName, championship->championshipName);
    eng::Log::Info(fmt::format("{}CHAMPIONSHIP NAME: {}", choseDerbyTeams ? "DERBY " : "",
                               championship->championshipName));
}

}  // namespace Vrek
