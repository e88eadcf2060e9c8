/*
 * Takes the player from choosing a class to the hub scene, with either a new championship or the
 * one in the save. A new one goes through team, car and championship screens to StartChampionship,
 * and the team and car names are saved as they are chosen so that ContinueChampionship can pick
 * them up later. Both ways out run their checks before they delete or write anything, then pass
 * the championship on through a freshly made TeamsChampionshipManager carrier. Once a scene load
 * has been accepted, leavingForTheHub_ blocks a second departure.
 */
#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/championships/teams_championship_manager.h"
#include "game/championships/teams_championships_ui.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_keys.h"
#include "game/shell/qel_scene_controller.h"

namespace Vrek {

namespace Key = ChampionshipKeys;
using widgets::SetText;

void MainMenu::ChooseSSChamps() {
    ChooseClass(false);
    Championship();
}

void MainMenu::ChooseDerbyChamps() {
    ChooseClass(true);
    Championship();
}

void MainMenu::Championship() {
    // A missing flag counts as no championship in progress, so a fresh save goes straight to team
    // selection.
    if (eng::SaveData::Load<bool>(Key::kInProgress, false)) {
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
    // Without a claimed team the screen stays where it is and the saved team name is not touched.
    if (team == nullptr) return;
    state = State::ChampionshipVehicleSelect;
    CycleVehicles();
    LoadTeamsVehicles();
    eng::SaveData::Save<std::string>(Key::kTeam, team->teamData->Name());
    ButtonSFX();
}

void MainMenu::ChooseChampionshipVehicle() {
    // The preference holds the car's position in the team, while the save below holds its
    // resourceName, which ContinueProblem looks up under "PlayerVehicles/".
    eng::PlayerPrefs::SetInt(MenuKeys::kSelectedVehicle, vehicleIndex);
    AddPlayerVehicle();
    state = choseDerbyTeams ? State::ChampionshipDerbySelect : State::ChampionshipSelect;
    UpdateUI();
    // With no car at vehicleIndex the screen has still moved on, but the saved car keeps its
    // earlier value.
    if (const TeamsVehicle* car = SelectedVehicle())
        eng::SaveData::Save<std::string>(Key::kVehicle, car->resourceName);
}

// The hub is reached through the loader only, and once: without one nothing is deleted or made.
bool MainMenu::CanLeaveForTheHub() const {
    if (leavingForTheHub_) return false;
    const QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr) {
        eng::Log::Warning(QelSceneController::kNoLoaderWarning);
        return false;
    }
    // A loader that is busy with another scene also refuses, so callers may use
    // QelSceneController::Current() without a null check once this has returned true.
    return !loader->IsLoading();
}

void MainMenu::CreateChampionshipCarrier(const eng::Handle<TeamsChampionshipData>& championship,
                                         bool derby) {
    // A carrier left from an earlier championship would keep the new one from starting.
    if (TeamsChampionshipManager* leftover = TeamsChampionshipManager::Current())
        eng::Destroy(leftover->GetEntity());
    auto& manager = eng::Entity::Create(TeamsChampionshipManager::kCarrierName)
                        .AddComponent<TeamsChampionshipManager>();
    manager.teamschampionshipData = championship;
    manager.isDerbyChamps = derby;
}

void MainMenu::StartChampionship() {
    // The overlay test comes first, so a press under an open prompt is dropped without the
    // missing-loader warning.
    if (OverlayShown() || !CanLeaveForTheHub()) return;
    const auto* entry = Entry(ClassChampionships(), championshipIndex, "championships");
    const TeamsChampionshipData* championship = entry != nullptr ? entry->Get() : nullptr;
    if (championship == nullptr) return;
    // The selection screen also shows locked championships, so the lock has to be tested here.
    if (!championship->unlocked) {
        eng::Log::Warning(fmt::format("Main menu: '{}' is locked; it cannot be started",
                                      championship->championshipName));
        return;
    }
    if (const std::string problem = championship->Problem(); !problem.empty()) {
        eng::Log::Error(fmt::format("Main menu: '{}' cannot be started: {}",
                                    championship->championshipName, problem));
        return;
    }
    // From here the earlier progress is gone, which is why each refusal above returns first. The
    // index is saved after the delete, so the delete cannot remove it.
    DeleteChampionshipInProgressData();
    CreateChampionshipCarrier(*entry, choseDerbyTeams);
    eng::SaveData::Save(Key::kIndex, championshipIndex);
    AddPlayerVehicle();
    // Holds the loader's answer: if the load is refused the flag stays false and the player can
    // try again.
    leavingForTheHub_ = QelSceneController::Current()->LoadScene(TeamsChampionshipsUI::kSceneName);
}

void MainMenu::NewChampionship() {
    if (OverlayShown()) return;
    // Progress is dropped as soon as the player asks for a new championship, before a class is
    // chosen, so Championship then no longer depends on the old run.
    DeleteChampionshipInProgressData();
    state = State::ChooseChampsClass;
    CycleChampionshipTeams();
    UpdateUI();
    ButtonSFX();
}

void MainMenu::DeleteChampionshipInProgressData() {
    Key::DeleteForNewChampionship();
}

// Returns the first problem found. The out parameter is set once the index has passed, so it may
// be filled even when a later check fails; use it only when the result is empty.
std::string MainMenu::ContinueProblem(const TeamsChampionshipData*& championship) const {
    const auto derby = eng::SaveData::TryLoad<bool>(Key::kIsDerby);
    const auto team = eng::SaveData::TryLoad<std::string>(Key::kTeam);
    const auto car = eng::SaveData::TryLoad<std::string>(Key::kVehicle);
    if (!derby || !team || !car) return "the save does not say which class, team and car it is for";
    // A save without an index falls back to the menu's current championshipIndex.
    const int index = eng::SaveData::Load<int>(Key::kIndex, championshipIndex);
    // The list follows the saved class, not choseDerbyTeams, because the player may have opened
    // this screen through the other class.
    const auto& list = *derby ? derbyChampionshipsData : championshipsData;
    // The range is tested before the entry is read: with 3 championships, index 2 is accepted if
    // its handle is set, while 3 and -1 are refused without touching the list.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index])
        return fmt::format("the save names championship {} of {}, which is not there", index,
                           list.size());
    championship = list[index].Get();
    if (!eng::Assets::HasTemplate("PlayerVehicles/" + *car))
        return fmt::format("the save's car '{}' is not a car of the game", *car);
    if (!TeamsChampionshipManager::ReadSavedChampionship(*championship))
        return "the saved groups cannot be read";
    return {};
}

void MainMenu::ContinueChampionship() {
    if (OverlayShown() || !CanLeaveForTheHub()) return;
    const TeamsChampionshipData* championship = nullptr;
    // Everything is checked before anything is written, so a damaged save is left as it is.
    if (const std::string problem = ContinueProblem(championship); !problem.empty()) {
        eng::Log::Error(
            fmt::format("Main menu: the saved championship cannot be continued: {}", problem));
        // The prompt's buttons are shared with purchases, so they are rewired for a message with
        // nothing to buy before it opens.
        RewirePrompt(false);
        CreatePromptPanel("CANNOT CONTINUE",
                          "The saved championship is damaged and cannot be continued. Start a "
                          "new championship to race again.");
        return;
    }
    // Loaded without a default, as are the car and team below, because ContinueProblem has already
    // found all three in the save.
    const bool derby = eng::SaveData::Load<bool>(Key::kIsDerby);
    CreateChampionshipCarrier(championship, derby);
    eng::PlayerPrefs::SetString(Keys::kPlayerVehicle,
                                eng::SaveData::Load<std::string>(Key::kVehicle));
    eng::PlayerPrefs::SetString(Keys::kPlayerTeam, eng::SaveData::Load<std::string>(Key::kTeam));
    eng::SaveData::Save(Key::kFirstTimeContinue, true);
    leavingForTheHub_ = QelSceneController::Current()->LoadScene(TeamsChampionshipsUI::kSceneName);
}

void MainMenu::CycleChampionshipTeams() {
    if (const MenuTeams* team = SelectedTeam()) {
        // A team without a logo leaves the previous team's logo showing, while the name is still
        // updated.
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
    // An index outside the list, or an empty entry, leaves the last logo and name on screen.
    if (championship == nullptr) return;
    if (championshipLogo && championship->championshipImage)
        championshipLogo->SetTexture(championship->championshipImage);
    SetText(championshipName, championship->championshipName);
    eng::Log::Info(fmt::format("{}CHAMPIONSHIP NAME: {}", choseDerbyTeams ? "DERBY " : "",
                               championship->championshipName));
}

}  // namespace Vrek
