/*
 * Decides which team cars are visible in the menu and where they stand. CycleVehicles switches
 * cars on and off from the menu state and the selected indices, and on the car screens points the
 * camera at the selected car. The two load methods only move cars onto the markers of the current
 * screen and activate none, so a car needs both steps to be seen in its place.
 */
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "game/menus/main_menu.h"

namespace Vrek {

namespace {

void ShowCars(MainMenu::MenuTeams& team, bool shown) {
    for (MainMenu::TeamsVehicle& car : team.menuVehicles) {
        if (car.vehicle) car.vehicle->GetEntity().SetActive(shown);
    }
}

void PlaceOn(eng::Transform& car, const eng::Transform& stand) {
    car.SetPositionAndRotation(stand.Position(), stand.Rotation());
}

}  // namespace

void MainMenu::CycleVehicles() {
    const bool teamScreen = state == State::TeamSelect;
    std::vector<MenuTeams>& shown = ClassTeams();
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        // With teamsIndex 2 and opponentIndex 5, teams 2 and 5 are both shown in TeamSelect, but
        // only team 2 in other states.
        const bool onStand = i == teamsIndex || (teamScreen && i == opponentIndex);
        ShowCars(shown[i], onStand);
    }
    for (MenuTeams& other : choseDerbyTeams ? menuTeams : derbyTeams)
        ShowCars(other, false);
    if (teamScreen || state == State::ChampionshipTeamSelect) return;
    // The car screens look at the selected car.
    if (const TeamsVehicle* car = SelectedVehicle(); car != nullptr && car->vehicle)
        cameraTarget = car->vehicle;
}

void MainMenu::LoadTeamsVehicles() {
    MenuTeams* team = SelectedTeam();
    if (team == nullptr) return;
    const bool teamScreen = state == State::TeamSelect;
    for (int j = 0; j < static_cast<int>(team->menuVehicles.size()); ++j) {
        eng::Transform* car = team->menuVehicles[j].vehicle.Get();
        eng::Transform* stand = teamScreen ? Marker(playerTeamSelectVehiclePositions, j,
                                                    "playerTeamSelectVehiclePositions")
                                           : Marker(vehiclePositions, j, "vehiclePositions");
        // Car j belongs to marker j; a missing car or marker skips that pair and the rest are
        // still placed.
        if (car == nullptr || stand == nullptr) continue;
        PlaceOn(*car, *stand);
        if (!teamScreen) car->SetLocalScale({1, 1, 1});
    }
}

void MainMenu::LoadOpponentTeamsVehicles() {
    if (state != State::TeamSelect) return;
    MenuTeams* opponent = OpponentTeam();
    if (opponent == nullptr) return;
    for (int j = 0; j < static_cast<int>(opponent->menuVehicles.size()); ++j) {
        eng::Transform* car = opponent->menuVehicles[j].vehicle.Get();
        eng::Transform* stand =
            Marker(opponentTeamSelectVehiclePositions, j, "opponentTeamSelectVehiclePositions");
        if (car != nullptr && stand != nullptr) PlaceOn(*car, *stand);
    }
}

}  // namespace Vrek
