/*
 * Leads the player through a quick race: class, track, teams, vehicle, coin toss and the loading
 * of the scene. Each step changes state and refreshes what the new screen shows, while the choices
 * live in the menu's index members; team and vehicle are also written to PlayerPrefs. teamsIndex
 * and opponentIndex point into the same class list and are kept apart by QuickRace and
 * SeparateTeams. Both ways of starting, StartQuickRace and Play, pass CanStartRace first and then
 * hand over to the LoadScene routine.
 */
#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/coin_flip.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_keys.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using widgets::SetPicture;
using widgets::SetText;

namespace {

// An index into a list of `count`, wrapped round into it.
int Wrapped(int index, int count) {
    // The remainder takes the sign of the index: with a count of 4, -1 gives -1 and becomes 3,
    // while 9 gives 1. The count must not be zero.
    const int wrapped = index % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

void StopMusic() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopMusic();
}

}  // namespace

void MainMenu::ChooseSSQuickRace() {
    // The class comes first, because QuickRace counts and shows the teams of whichever class is
    // chosen.
    ChooseClass(false);
    QuickRace();
}

void MainMenu::ChooseDerbyQuickRace() {
    ChooseClass(true);
    QuickRace();
}

// The class's list applies from now on, starting on the team last chosen in it.
void MainMenu::ChooseClass(bool derby) {
    choseDerbyTeams = derby;
    // Each class has its own key, so switching between them does not lose the team last picked in
    // the other.
    teamsIndex =
        derby ? eng::PlayerPrefs::GetInt(MenuKeys::kDerbyTeamsIndex,
                                         MenuKeys::kDefaultDerbyTeamsIndex)
              : eng::PlayerPrefs::GetInt(MenuKeys::kSSTeamsIndex, MenuKeys::kDefaultSSTeamsIndex);
    BringIndexesIntoClass();
}

void MainMenu::QuickRace() {
    if (!ClassHasOpponents()) return;
    state = State::TrackSelect;
    // SeparateTeams moves nothing until an arrow has been pressed, so a clash at the start is
    // settled here: both on 0 puts the opponent on 1, both on 3 puts it on 2. This relies on the
    // two teams checked above.
    if (opponentIndex == teamsIndex) opponentIndex = teamsIndex == 0 ? 1 : teamsIndex - 1;
    CycleTeams();
    CycleVehicles();
    CycleOpponentTeams();
    UpdateUI();
    ButtonSFX();
}

// Two teams at least, or the player would race himself.
bool MainMenu::ClassHasOpponents() {
    if (ClassTeams().size() >= 2) return true;
    eng::Log::Error(fmt::format("Main menu: the {} class has {} team(s); a quick race needs two",
                                choseDerbyTeams ? "derby" : "superstock", ClassTeams().size()));
    return false;
}

// A stored index may come from another class, or from a longer list of an older version.
void MainMenu::BringIndexesIntoClass() {
    const int count = static_cast<int>(ClassTeams().size());
    // Wrapped divides by the count, so an empty class has to leave here.
    if (count == 0) return;
    // Index 7 in a class of 5 becomes 2, and the change is logged.
    const int team = Wrapped(teamsIndex, count);
    if (team != teamsIndex) {
        eng::Log::Warning(
            fmt::format("Main menu: team {} is outside the {} teams of the class; "
                        "team {} is selected instead",
                        teamsIndex, count, team));
    }
    teamsIndex = team;
    // May land on the player's own team; QuickRace parts the two afterwards.
    opponentIndex = Wrapped(opponentIndex, count);
}

// The three handlers ignore a call with false, so a choice being switched off does not overwrite
// the one switched on. QuickRaceSceneName turns the number into a scene name.
void MainMenu::SelectTrackDay(bool on) {
    if (on) timeOfDay = 0;
}
void MainMenu::SelectTrackSunset(bool on) {
    if (on) timeOfDay = 1;
}
void MainMenu::SelectTrackNight(bool on) {
    if (on) timeOfDay = 2;
}

void MainMenu::SelectTrack() {
    const MenuTrack* track = SelectedTrack();
    // Tested here as well as by the buttons UpdateUI shows, so a call for a locked track changes
    // no state.
    if (track == nullptr || !track->unlocked) {
        eng::Log::Warning("Main menu: that track is locked; buy it first");
        return;
    }
    state = State::TeamSelect;
    CycleVehicles();
    LoadTeamsVehicles();
    LoadOpponentTeamsVehicles();
    UpdateUI();
    ButtonSFX();
}

void MainMenu::NextOpponentArrow() {
    // Set before the index moves, because SeparateTeams reads these flags to learn which way to
    // step past the other team.
    rightArrowPressed = true;
    leftArrowPressed = false;
    if (state == State::TeamSelect) {
        // With the player on team 2 and the opponent on 1, the step lands on 2 and
        // CycleOpponentTeams moves it on to 3.
        StepIndex(opponentIndex, ClassTeams().size(), 1);
        CycleOpponentTeams();
    }
    ButtonSFX();
}

void MainMenu::PreviousOpponentArrow() {
    rightArrowPressed = false;
    leftArrowPressed = true;
    if (state == State::TeamSelect) {
        StepIndex(opponentIndex, ClassTeams().size(), -1);
        CycleOpponentTeams();
    }
    ButtonSFX();
}

void MainMenu::SelectTeam() {
    // ClaimSelectedTeam has already logged the refusal, and the menu stays on the team screen.
    if (ClaimSelectedTeam() == nullptr) return;
    state = State::VehicleSelect;
    CycleVehicles();
    LoadTeamsVehicles();
    ButtonSFX();
}

// Marks the selected team as the player's and remembers the choice; a locked team (reached through
// a hidden button) is refused.
MainMenu::MenuTeams* MainMenu::ClaimSelectedTeam() {
    MenuTeams* team = SelectedTeam();
    if (team == nullptr || !team->unlocked || !team->teamData) {
        eng::Log::Warning("Main menu: that team is locked; buy it first");
        return nullptr;
    }
    // Clears the mark across the class before setting it, so one team in the list ends up as the
    // player's.
    for (MenuTeams& entry : ClassTeams()) {
        if (entry.teamData) entry.teamData->isPlayer = false;
    }
    team->teamData->isPlayer = true;
    eng::PlayerPrefs::SetInt(MenuKeys::kTeamsIndex, teamsIndex);
    // The key that ChooseClass reads back when this class is chosen again.
    eng::PlayerPrefs::SetInt(choseDerbyTeams ? MenuKeys::kDerbyTeamsIndex : MenuKeys::kSSTeamsIndex,
                             teamsIndex);
    eng::PlayerPrefs::SetString(Keys::kPlayerTeam, team->teamData->Name());
    return team;
}

void MainMenu::ChooseVehicle() {
    eng::PlayerPrefs::SetInt(MenuKeys::kSelectedVehicle, vehicleIndex);
    AddPlayerVehicle();
    CoinFlipScreen();
}

void MainMenu::AddPlayerVehicle() {
    // Without a selected car the vehicle stored earlier stays in place.
    if (const TeamsVehicle* car = SelectedVehicle())
        eng::PlayerPrefs::SetString(Keys::kPlayerVehicle, car->resourceName);
}

void MainMenu::CoinFlipScreen() {
    if (coin) {
        // Back here from the car screen after a toss, the player calls again.
        coin->Rearm();
        // The CoinFlip row of the screen table has no target, so the camera is pointed at the coin
        // here.
        cameraTarget = &coin->GetTransform();
    }
    // Has to be set before CameraStep, which finds its marker by state.
    state = State::CoinFlip;
    CameraStep(eng::Time::DeltaTime());
    ButtonSFX();
}

void MainMenu::ChooseHeads() {
    choseHeads = true;
    // The coin is told the call before HeadsOrTails tosses it.
    if (coin) coin->playerChoseHeads = true;
    HeadsOrTails();
}

void MainMenu::ChooseTails() {
    choseHeads = false;
    if (coin) coin->playerChoseHeads = false;
    HeadsOrTails();
}

void MainMenu::HeadsOrTails() {
    playerPole = TossForPole(coin.Get(), choseHeads);
}

// For a track whose sceneName is "Track", time 0 gives "Track", 1 "TrackSunset" and 2
// "TrackNight". A bad index or time gives an empty name, which CanStartRace refuses.
std::string MainMenu::QuickRaceSceneName() const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= menuTracks.size()) return {};
    const std::string& scene = menuTracks[trackIndex].sceneName;
    switch (timeOfDay) {
        case 0:
            return scene;
        case 1:
            return scene + "Sunset";
        case 2:
            return scene + "Night";
        default:
            return {};
    }
}

// Everything the hand-off needs, checked before anything is stopped or created: a second press
// while the race loads, a locked team or track reached through a hidden button, and a scene the
// game does not have all leave the menu as it is.
bool MainMenu::CanStartRace(const std::string& scene) {
    if (raceLoadPending_) {
        eng::Log::Info("Main menu: the race is already loading");
        return false;
    }
    const MenuTeams* team = SelectedTeam();
    const MenuTeams* opponent = OpponentTeam();
    const MenuTrack* track = SelectedTrack();
    if (team == nullptr || opponent == nullptr || track == nullptr || !team->teamData ||
        !opponent->teamData) {
        eng::Log::Error("Main menu: no race without a track, a team and an opponent team");
        return false;
    }
    // The opponent's lock is not asked about, so the player can race a team that is not bought. If
    // the player's team is unlocked, the track must be the locked one, which is how the message
    // picks its name.
    if (!team->unlocked || !track->unlocked) {
        eng::Log::Error(fmt::format("Main menu: {} is locked; no race until it is bought",
                                    team->unlocked ? track->name : team->teamData->Name()));
        return false;
    }
    if (scene.empty() || !eng::SceneManager::IsRegistered(scene)) {
        eng::Log::Error(fmt::format("Main menu: track '{}' has no scene '{}' for that time of day",
                                    track->name, scene));
        return false;
    }
    if (QelSceneController::Current() == nullptr) {
        eng::Log::Error("Main menu: there is no scene loader to load the race with");
        return false;
    }
    return true;
}

void MainMenu::StartQuickRace() {
    if (!CanStartRace(QuickRaceSceneName())) return;
    ButtonSFX();
    StopMusic();
    // The pointers are followed without a test because CanStartRace has just found both teams and
    // their data.
    CreateQuickRace(*SelectedTeam()->teamData, *OpponentTeam()->teamData);
    AddPlayerVehicle();
    StartRoutine(LoadScene());
}

void MainMenu::Play() {
    if (!CanStartRace(QuickRaceSceneName())) return;
    // Loading has no row in the screen table, so UpdateUI leaves the panels as they are from here
    // on.
    state = State::Loading;
    ButtonSFX();
    StopMusic();
    AddPlayerVehicle();
    eng::PlayerPrefs::SetString(Keys::kPlayerTeam, SelectedTeam()->teamData->Name());
    eng::PlayerPrefs::SetString(Keys::kRaceType, MenuKeys::kTeamsRaceType);
    eng::PlayerPrefs::SetInt(Keys::kOpponents, MenuKeys::kPlayOpponents);
    eng::PlayerPrefs::SetInt(Keys::kLaps, MenuKeys::kPlayLaps);
    StartRoutine(LoadScene());
}

eng::Routine MainMenu::LoadScene() {
    // Set before the loader is asked, so a second press meets the refusal in CanStartRace. A
    // missing or refusing loader clears it again, which lets the player retry.
    raceLoadPending_ = true;
    QelSceneController* loader = QelSceneController::Current();
    if (loader == nullptr || !loader->LoadScene(QuickRaceSceneName())) raceLoadPending_ = false;
    // Makes the function a coroutine that StartRoutine can run; no work follows the wait.
    co_await eng::NextFrame{};
}

void MainMenu::AllocateGrids() {
    eng::PlayerPrefs::SetInt(MenuKeys::kVehicle1, 0);
}

void MainMenu::CycleTracks() {
    if (const MenuTrack* track = SelectedTrack()) SetText(trackName, track->name);
    UpdateUI();
    ButtonSFX();
}

void MainMenu::CycleTeams() {
    // Comes first because it may move teamsIndex, and the logo and name below must belong to the
    // team it ends on.
    SeparateTeams(teamsIndex, opponentIndex);
    if (const MenuTeams* team = SelectedTeam()) {
        SetPicture(teamLogo, team->teamLogo);
        SetPicture(championshipTeamLogo, team->teamLogo);
        if (team->teamData) SetText(teamName, team->teamData->Name());
    }
    CycleVehicles();
    LoadTeamsVehicles();
}

void MainMenu::CycleOpponentTeams() {
    // The same with the roles swapped: here the opponent gives way and the player's team stays.
    SeparateTeams(opponentIndex, teamsIndex);
    if (const MenuTeams* opponent = OpponentTeam()) {
        SetPicture(opponentTeamLogo, opponent->teamLogo);
        SetPicture(opponentTeamWallLogo, opponent->teamLogo);
        if (opponent->teamData) SetText(opponentTeamName, opponent->teamData->Name());
    }
    CycleVehicles();
    LoadOpponentTeamsVehicles();
}

// After an arrow press the team being cycled steps past the other one, the same way.
void MainMenu::SeparateTeams(int& index, int other) {
    // With different teams, or with neither arrow flag set, the index stays as it is.
    if (index != other) return;
    if (rightArrowPressed)
        StepIndex(index, ClassTeams().size(), 1);
    else if (leftArrowPressed)
        StepIndex(index, ClassTeams().size(), -1);
}

}  // namespace Vrek
