/*
 * Drives the main menu as a state machine: button handlers change state, and UpdateUI, which also
 * runs every frame, refreshes the screen from it. Start loads the stored teams, balance and team
 * index before it fills the lists. The arrows move the index that belongs to the current state,
 * and Back follows a fixed map to the parent screen. Accessors at the end turn those indexes into
 * entries or markers, where an index outside its list is logged once and not on each use.
 */
#include "game/menus/main_menu.h"
#include "game/common/widget_helpers.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/common/pref_keys.h"
#include "game/common/race_keys.h"
#include "game/common/stored_counter.h"
#include "game/menus/menu_keys.h"
#include "game/shell/player_info.h"
#include "game/shell/zekro_game_services.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using widgets::Show;

eng::Handle<MainMenu> MainMenu::instance;

void MainMenu::Awake() {
    instance = this;
}

void MainMenu::Start() {
    state = State::Main;
    CopyPlayerName();
    // Loaded before RefreshLists, so the lists are filled from the stored team and not from the
    // default.
    LoadMenuData();
    ShowPendingWinnings();

    Show(mainPanel, true);
    // The list holds the addresses of the handles, so the loop works on the members without
    // copying them.
    for (const auto* panel : {&teamSelectPanel, &carSelectPanel, &trackSelectPanel, &coinFilpPanel,
                              &continueChampionshipPanel})
        Show(*panel, false);
    // Set here so that the first CameraStep already has a target.
    cameraTarget = mainMenuCameraTarget;

    RefreshLists();
    NewTracksCheckUnlocked();
    StartMenuMusic();
    if (steeringAssistanceSlider) {
        // The default applies while no value has been stored; the same goes for the music slider.
        steeringAssistanceSlider->SetValue(eng::PlayerPrefs::GetFloat(
            game::keys::kSteeringAssist, game::keys::kDefaultMenuSliderValue));
    }
    if (musicVolumeSlider) {
        musicVolumeSlider->SetValue(eng::PlayerPrefs::GetFloat(
            game::keys::kMusicVolume, game::keys::kDefaultMenuSliderValue));
    }
}

// Because the screen is refreshed on each frame, a handler may change state alone and let the next
// frame show it.
void MainMenu::Update() {
    CameraStep(eng::Time::DeltaTime());
    UpdateUI();
    MirrorSoundToggles();
}

// Only a signed-in player's name is copied: an empty one would wipe the name stored before.
void MainMenu::CopyPlayerName() {
    if (Zekro_GameServices::instance) Zekro_GameServices::StorePlayerName();
}

// What the menu keeps in the stores: the teams bought, the balance and the team last chosen.
void MainMenu::LoadMenuData() {
    numberTeamsUnlocked = game::LoadStoredCounter(MenuKeys::kNumberTeamsUnlocked);
    // A missing balance is told apart from a stored 0: only the missing one sets up new player
    // data, so a player who spent everything stays at 0.
    if (eng::SaveData::Exists(PlayerInfo::kCurrencyKey))
        PlayerInfo::currency = eng::SaveData::Load<int>(PlayerInfo::kCurrencyKey);
    else
        PlayerInfo::NewData();
    teamsIndex = eng::PlayerPrefs::GetInt(MenuKeys::kTeamsIndex, MenuKeys::kDefaultTeamsIndex);
    // Comes after teamsIndex is read, so it works on the stored index.
    BringIndexesIntoClass();
}

// Any part of a prize opens the overlay, so an unlock or a trophy without credits is still
// collected.
void MainMenu::ShowPendingWinnings() {
    const bool pending = PlayerInfo::HasPendingRewards();
    // Called with false too, so an overlay left active is hidden when no prize is waiting.
    Show(winningPanel, pending);
    if (!pending) return;
    ShowWinningRewards();
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayWinSound();
}

// Runs the full set once, from Start. Later, StepArrow and Back rerun only the parts that their
// change affects.
void MainMenu::RefreshLists() {
    CycleOpponentTeams();
    CycleTeams();
    CycleTracks();
    CycleChampionshipTeams();
    CycleChampionships();
    LoadTeamsVehicles();
    LoadOpponentTeamsVehicles();
    CheckForUnlockedVehiclesAndTracks();
    LoadTrophies();
    InitialSettings();
    ShowTrophies();
}

void MainMenu::StartMenuMusic() {
    SoundManager* sound = SoundManager::instance.Get();
    if (sound == nullptr) return;
    // The audio settings are taken up before any music is started.
    sound->AudioSettingsStart();
    // Music still playing from an earlier visit goes on.
    if (eng::Entity::Find(SoundManager::kBackgroundMusic) == nullptr) sound->StartMusic();
}

// Setting a toggle from code does not notify, so the mirror never switches the sound itself.
void MainMenu::MirrorSoundToggles() {
    const SoundManager* sound = SoundManager::instance.Get();
    if (sound == nullptr) return;
    if (musicToggle) musicToggle->SetIsOn(sound->musicOn);
    if (SFXToggle) SFXToggle->SetIsOn(sound->sfxOn);
}

void MainMenu::ButtonSFX() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlaySound("Button", true);
}

// The state is set before UpdateUI, so the panels change in the same call and not a frame later.
void MainMenu::GoTo(State next) {
    state = next;
    UpdateUI();
    ButtonSFX();
}

void MainMenu::BackupRestore() {
    GoTo(State::Backup);
}
void MainMenu::About() {
    GoTo(State::About);
}
void MainMenu::Options() {
    GoTo(State::Options);
}
void MainMenu::ControlAssistanceOptions() {
    GoTo(State::ControlAssistOptions);
}
void MainMenu::AudioOptions() {
    GoTo(State::AudioOptions);
}
void MainMenu::RearViewMirrorOptions() {
    GoTo(State::RearViewOption);
}
void MainMenu::InGameStandingsOptions() {
    GoTo(State::InGameStandingsOption);
}
void MainMenu::QualityOptions() {
    GoTo(State::QualityOption);
}
void MainMenu::ResolutionOptions() {
    GoTo(State::ResolutionOption);
}
void MainMenu::EngineOptions() {
    GoTo(State::EngineOption);
}
void MainMenu::WheelOptions() {
    GoTo(State::WheelOption);
}
void MainMenu::ChooseQuickRaceClass() {
    GoTo(State::ChooseQuickClass);
}

void MainMenu::ChooseChampClass() {
    // Without a stored flag this reads false and the player goes straight to the class choice.
    const bool saved = eng::SaveData::Load<bool>(ChampionshipKeys::kInProgress, false);
    GoTo(saved ? State::ChampionshipInProgress : State::ChooseChampsClass);
}

// The trophy screens leave their panels to the next frame's refresh.
void MainMenu::TrophiesScreen() {
    state = State::Trophies;
    ButtonSFX();
}
void MainMenu::SuperstockTrophiesScreen() {
    state = State::SSTrophies;
    ButtonSFX();
}
void MainMenu::DerbyTrophiesScreen() {
    state = State::DerbyTrophies;
    ButtonSFX();
}

// Names the parent of each screen; those not listed lead to the main screen. From the coin flip,
// back goes to vehicle select, team select, track select and then main, four presses in all.
MainMenu::State MainMenu::BackFrom(State from) {
    switch (from) {
        case State::TeamSelect:
            return State::TrackSelect;
        case State::VehicleSelect:
            return State::TeamSelect;
        case State::CoinFlip:
            return State::VehicleSelect;
        case State::ChampionshipVehicleSelect:
            return State::ChampionshipTeamSelect;
        case State::ChampionshipSelect:
        case State::ChampionshipDerbySelect:
            return State::ChampionshipVehicleSelect;
        case State::AudioOptions:
        case State::RearViewOption:
        case State::QualityOption:
        case State::ResolutionOption:
        case State::EngineOption:
        case State::WheelOption:
            return State::Options;
        case State::SSTrophies:
        case State::DerbyTrophies:
            return State::Trophies;
        default:
            return State::Main;
    }
}

void MainMenu::Back() {
    // Over the prompt, back is its cancel; the winnings wait to be collected.
    if (promptPanel && promptPanel->ActiveSelf()) {
        ClosePromptPanel();
        return;
    }
    if (OverlayShown()) return;
    // Kept because state is overwritten on the next line, while the check below needs the screen
    // that was left.
    const State from = state;
    state = BackFrom(from);
    if (from == State::VehicleSelect) CycleTeams();
    // The team screen's line-up leaves the stands of both teams filled; the main screen shows
    // the chosen team on its turntables again.
    if (state == State::Main) {
        CycleVehicles();
        LoadTeamsVehicles();
    }
    UpdateUI();
    ButtonSFX();
}

// The two flags are set as a pair before the step, so they tell the direction of the latest press.
void MainMenu::NextArrow() {
    rightArrowPressed = true;
    leftArrowPressed = false;
    StepArrow(1);
}

void MainMenu::PreviousArrow() {
    rightArrowPressed = false;
    leftArrowPressed = true;
    StepArrow(-1);
}

void MainMenu::StepArrow(int step) {
    // Counts the racers of the selected team's data, and gives 0 without a team or data, in which
    // case StepIndex leaves vehicleIndex alone. SelectedVehicle uses the same index on the team's
    // menuVehicles, so the two lists have to agree in length.
    const auto racers = [this] {
        const MenuTeams* team = SelectedTeam();
        return team != nullptr && team->teamData ? team->teamData->teamschampionshipRacers.size()
                                                 : size_t{0};
    };
    switch (state) {
        case State::TeamSelect:
            StepIndex(teamsIndex, ClassTeams().size(), step);
            CycleTeams();
            break;
        case State::VehicleSelect:
        case State::ChampionshipVehicleSelect:
            StepIndex(vehicleIndex, racers(), step);
            CycleVehicles();
            break;
        case State::TrackSelect:
            StepIndex(trackIndex, menuTracks.size(), step);
            CycleTracks();
            break;
        // Championship teams share teamsIndex with the quick race's team screen, so a choice on
        // one carries over to the other.
        case State::ChampionshipTeamSelect:
            StepIndex(teamsIndex, ClassTeams().size(), step);
            CycleChampionshipTeams();
            break;
        case State::ChampionshipSelect:
            StepIndex(championshipIndex, championshipsData.size(), step);
            CycleChampionships();
            break;
        case State::ChampionshipDerbySelect:
            StepIndex(championshipIndex, derbyChampionshipsData.size(), step);
            CycleChampionships();
            break;
        // Both screens move the same index. No list is refilled, since the trophy view is looked
        // up by that index.
        case State::Trophies:
        case State::SSTrophies:
            StepIndex(ssTrophyIndex, TrophyCount(false), step);
            break;
        case State::DerbyTrophies:
            StepIndex(derbyTrophyIndex, TrophyCount(true), step);
            break;
        default:
            break;
    }
    ButtonSFX();
}

// The trophy screens read a camera position, a camera target and a name by the same index.
size_t MainMenu::TrophyCount(bool derby) const {
    if (derby) {
        return std::min({derbyTrophyCameraPositions.size(), derbyTrophyCameraTargets.size(),
                         derbyChampionshipsData.size()});
    }
    return std::min(
        {ssTrophyCameraPositions.size(), ssTrophyCameraTargets.size(), championshipsData.size()});
}

// Steps by one and wraps at both ends; only the sign of step matters. With 5 entries, forward from
// 4 gives 0 and backward from 0 gives 4. An index left over from a longer list is drawn in: from
// 9, forward gives 0, and backward gives min(9, 5) - 1 = 4.
void MainMenu::StepIndex(int& index, size_t count, int step) {
    const int last = static_cast<int>(count) - 1;
    // An empty list leaves the index unchanged.
    if (last < 0) return;
    if (step > 0)
        index = index >= last ? 0 : index + 1;
    else
        index = index <= 0 ? last : std::min(index, last + 1) - 1;
}

void MainMenu::ReportIndex(std::string_view listName, int index, size_t size) {
    // An empty list was reported when the menu file failed to give it.
    if (size == 0) return;
    // The key joins list and index, e.g. "menuTracks[7]". Insertion fails for a key already
    // present, so each such pair is logged once even if it is looked up on every frame.
    const std::string key = fmt::format("{}[{}]", listName, index);
    if (!reportedIndexes_.insert(key).second) return;
    eng::Log::Error(fmt::format("Main menu: {} is outside {}, which holds {}; that step is skipped",
                                index, listName, size));
}

// Null has two sources: an index outside the list, which is reported, and an empty handle within
// it, which is not.
eng::Transform* MainMenu::Marker(const std::vector<eng::Handle<eng::Transform>>& markers, int index,
                                 std::string_view listName) {
    if (index >= 0 && static_cast<size_t>(index) < markers.size()) return markers[index].Get();
    ReportIndex(listName, index, markers.size());
    return nullptr;
}

// The derby choice picks both the list and the name used in reports, so the two must change
// together. Callers must expect null.
MainMenu::MenuTeams* MainMenu::SelectedTeam() {
    return Entry(ClassTeams(), teamsIndex, choseDerbyTeams ? "derbyTeams" : "menuTeams");
}

// The opponent comes from the same class of teams as the player, under an index of its own.
MainMenu::MenuTeams* MainMenu::OpponentTeam() {
    return Entry(ClassTeams(), opponentIndex, choseDerbyTeams ? "derbyTeams" : "menuTeams");
}

MainMenu::MenuTrack* MainMenu::SelectedTrack() {
    return Entry(menuTracks, trackIndex, "menuTracks");
}

// vehicleIndex counts within the selected team, so after a change of teamsIndex the same number
// means another vehicle.
MainMenu::TeamsVehicle* MainMenu::SelectedVehicle() {
    MenuTeams* team = SelectedTeam();
    return team != nullptr ? Entry(team->menuVehicles, vehicleIndex, "menuVehicles") : nullptr;
}

}  // namespace Vrek
