/*
 * Runs the championship's hub screen: it sets the screen up, scores the race just driven, shows
 * the panels of the current state, and starts the next race or leaves. Start leads into two
 * chained routines, which load a flagged save, wait, fill the tables and settle the state. A state
 * change becomes visible through UpdateUI, which reads tables with one column per state, while
 * Update moves the camera. The flags in runtime_ hold back the buttons during set-up, fades and
 * leaving. The manager outlives the hub during races and is destroyed on the way to the menu.
 */
#include "game/championships/teams_championships_ui.h"

#include <array>
#include <cmath>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/championship_keys.h"
#include "game/championships/coin_flip.h"
#include "game/championships/teams_championship_manager.h"
#include "game/common/menu_camera.h"
#include "game/common/race_keys.h"
#include "game/common/screen_fade.h"
#include "game/common/widget_helpers.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

namespace Key = ChampionshipKeys;
using widgets::SetText;
using widgets::Show;

namespace {

using UI = TeamsChampionshipsUI;
using State = UI::State;

constexpr float kSetUpSeconds = 2;
constexpr float kSavingSeconds = 2;
// A failed save stays on the panel long enough to be read.
constexpr float kSaveFailedSeconds = 5;

// What a row of the panel table does to its widget in a state.
enum class Row { Off, On, Kept };

// The widget is a pointer to a member, so one constant table serves any hub object. The columns
// have to follow the numeric order of State, because IndexOf uses the enum's value as the index.
struct PanelRow {
    eng::Handle<eng::Entity> UI::*widget;
    std::array<Row, 4>
        byState;  // roundRobinMatchups, roundRobinresults, knockoutTournament, CoinFlip
};

constexpr Row Off = Row::Off;
constexpr Row On = Row::On;
constexpr Row Kept = Row::Kept;

// Each row gives one widget's visibility in the four states; next, for example, shows only with
// the round's results. Kept leaves a widget as it is, so a win or failure panel opened in the
// knockout state survives the next UpdateUI.
constexpr std::array kPanelTable{
    PanelRow{&UI::next, {Off, On, Off, Off}},
    PanelRow{&UI::startRoundRobinRaceButton, {On, Off, Off, Off}},
    PanelRow{&UI::RoundRobinPanel, {On, On, Off, Off}},
    PanelRow{&UI::RoundRobinGroupsPanel, {On, On, Off, Off}},
    PanelRow{&UI::KnockoutTournamentPanel, {Off, Off, On, Off}},
    PanelRow{&UI::savingPanel, {Off, Off, Off, Off}},
    PanelRow{&UI::roundRobinFailedPanel, {Off, Off, Off, Off}},
    PanelRow{&UI::KnockoutFailedPanel, {Off, Off, Kept, Off}},
    PanelRow{&UI::roundRobinSuccessPanel, {Off, Off, Off, Off}},
    PanelRow{&UI::championshipWinPanel, {Off, Off, Kept, Off}},
    PanelRow{&UI::coinFlipPanel, {Off, Off, Off, On}},
    PanelRow{&UI::startKnockoutRaceButton, {Off, Off, On, Off}},
    PanelRow{&UI::exitButton, {On, Off, On, Off}},
};
// The pairings' points texts: shown with the results of a round only.
constexpr std::array<Row, 4> kPointsRow{Off, On, Kept, Off};
// What the camera looks at; the coin's screen sets its own target.
constexpr std::array<eng::Handle<eng::Transform> UI::*, 4> kCameraTargets{
    &UI::chalkboard1TargetPosition, &UI::chalkboard1TargetPosition, &UI::chalkboard2TargetPosition,
    nullptr};
// No entry is null here, unlike in the targets, so SetCameraPosition can apply the member pointer
// without a test.
constexpr std::array<eng::Handle<eng::Transform> UI::*, 4> kCameraMarkers{
    &UI::chalkboard1CamPosition, &UI::chalkboard1CamPosition, &UI::chalkboard2CamPosition,
    &UI::coinCamPosition};

size_t IndexOf(State state) {
    return static_cast<size_t>(state);
}

// Has to hold before a state is used as an index into any of the tables above.
bool KnownState(State state) {
    return IndexOf(state) < kPanelTable[0].byState.size();
}

// Once the championship is over, nothing on the hub may start, toss or move on any more.
constexpr std::array kPlayControls{&UI::next, &UI::startRoundRobinRaceButton,
                                   &UI::startKnockoutRaceButton, &UI::coinFlipPanel,
                                   &UI::exitButton};

}  // namespace

TeamsChampionshipManager* TeamsChampionshipsUI::Manager() {
    return TeamsChampionshipManager::Current();
}

void TeamsChampionshipsUI::Start() {
    state = State::roundRobinMatchups;
    runtime_.playerTeam = eng::PlayerPrefs::GetString(Keys::kPlayerTeam);
    // Without a manager there is nothing to show, so set-up ends here and the routines are not
    // started.
    if (Manager() == nullptr) {
        BackToMenuRefusing("no championship is running");
        return;
    }
    SoundManager* sound = SoundManager::instance.Get();
    // The music entity may already exist when the hub loads; then it is left playing and not
    // started a second time.
    if (sound != nullptr && eng::Entity::Find(SoundManager::kBackgroundMusic) == nullptr)
        sound->StartMusic();
    const float wins = eng::SaveData::Load<float>(Key::kNumberTeamsChampsWins, 0.0f);
    // A stored NaN or infinity counts as no wins, so it cannot spread into later sums.
    numberTeamsChampWins = std::isfinite(wins) ? wins : 0.0f;
    // SetCameraPosition does nothing without a target, so one is set before the first UpdateUI
    // chooses it.
    cameraTarget = chalkboard1TargetPosition;
    Show(wonChampionshipButton, false);
    DelayedStart();
}

void TeamsChampionshipsUI::Update() {
    SetCameraPosition();
}

void TeamsChampionshipsUI::DelayedStart() {
    Show(loadingPanel, true);
    StartRoutine(StartRoutine1());
}

eng::Routine TeamsChampionshipsUI::StartRoutine1() {
    // The key marks a championship being continued from its save. It is left in place here because
    // StartRoutine2 asks for it again before deleting it.
    if (eng::SaveData::Exists(Key::kFirstTimeContinue)) {
        TeamsChampionshipManager* manager = Manager();
        // A save the manager refuses is left as it is: no fresh draw is passed off as it.
        if (manager == nullptr || !manager->LoadChampionshipData()) {
            BackToMenuRefusing("the saved championship cannot be continued");
            co_return;
        }
        eng::Log::Info("Loaded Championship Data");
    }
    co_await eng::WaitForSeconds{kSetUpSeconds};
    eng::Log::Info("SHOULD HAVE LOADED BY NOW MOVING TO NEXT STEP");
    co_await StartRoutine2();
}

eng::Routine TeamsChampionshipsUI::StartRoutine2() {
    // Fetched again because the manager may have gone during the wait.
    TeamsChampionshipManager* manager = Manager();
    if (manager == nullptr) {
        BackToMenuRefusing("the championship ended while the hub was setting up");
        co_return;
    }
    Show(loadingPanel, false);
    CloneGroupsForUI();
    UpdateGroupsUI();
    UpdateRoundMatchupsUI();
    AddTotalPoints();
    const bool continued = eng::SaveData::Exists(Key::kFirstTimeContinue);
    if (continued) RefreshGroupTotals();
    // A continued save stands at the start of a round and a fresh draw has no race behind it, so
    // neither is scored. What remains is the return from a race.
    if (!continued && (manager->knockOutStages || manager->roundsComplete > 0))
        ScoreRaceJustDriven(manager->knockOutStages);
    // Removed once used: the hub's next load, after a race, must score that race and not put the
    // saved state back over it.
    eng::SaveData::DeleteKey(Key::kFirstTimeContinue);
    // Comes after the scoring, so from round 3 on the bracket is shown whatever state was set
    // before.
    if (manager->roundIndex > 2) state = State::knockoutTournament;
    UpdateUI();
    UpdateKnockoutTounamentUI();
    // A championship saved at its end (the title, its ceremony not reached yet) shows only that.
    if (manager->roundIndex > KnockoutBracket::kFinal && runtime_.ending == Ending::None) {
        CheckIfQualified();
        if (wonChampionship) {
            EndChampionship(Ending::Title);
        } else {
            // A lost championship's save is deleted at once, while the title branch leaves the
            // save alone.
            DeleteSavedChampionshipData();
            EndChampionship(Ending::KnockedOut);
        }
    }
    eng::Log::Info(fmt::format("ROUND INDEX IS: {}", manager->roundIndex));
    eng::Log::Info(fmt::format("ROUNDS COMPLETE: {}", manager->roundsComplete));
    if (fadeOnStart && screenFade) StartFade(ScreenFadeOut(fadeSpeed));
    // Until this line Busy() is true, so no toss or race can start on a half-filled screen.
    runtime_.settingUp = false;
    co_await eng::NextFrame{};
}

// Scores one race and needs a manager, which StartRoutine2 has checked. A driven race puts
// roundsComplete one ahead of roundIndex: in round 1 it has to be 2. Once the round has advanced
// the two are equal, and a repeated call scores nothing.
void TeamsChampionshipsUI::ScoreRaceJustDriven(bool knockout) {
    TeamsChampionshipManager& manager = *Manager();
    // Each race is scored once, on the load that follows it.
    if (manager.roundsComplete != manager.roundIndex + 1) {
        eng::Log::Error(fmt::format(
            "Championship hub: {} races driven in round {}, so there is no race of this round to "
            "score; nothing is simulated",
            manager.roundsComplete, manager.roundIndex));
        return;
    }
    SimulateRound();
    if (!knockout) {
        CalculateRoundPoints();
        ShowRoundResults();
        state = State::roundRobinresults;
        return;
    }
    TotalSimulatedTournamentPoints();
    manager.AddPlayersTeamsRacePoints();
    state = State::knockoutTournament;
    UpdateKnockoutTounamentUI();
    // The quarter-final's own race already brings roundsComplete to kQuarterFinals + 1, so this
    // holds from the first knockout race on.
    if (manager.roundsComplete > KnockoutBracket::kQuarterFinals) LoadNextKnockoutRound();
}

void TeamsChampionshipsUI::SetCameraPosition() {
    if (!KnownState(state)) return;
    const eng::Transform* marker = (this->*kCameraMarkers[IndexOf(state)]).Get();
    // A missing marker, camera or target leaves the camera where it is.
    if (marker == nullptr || !mainCamera || !cameraTarget) return;
    const MenuCameraLook look = MenuCameraStep(
        mainCamera->GetTransform(), marker->Position(), cameraTarget->Position(),
        eng::Time::DeltaTime(), moveSpeed, rotateSpeed, eng::Time::GameTime(), {newRot, relPos});
    // The step's results are kept in members because the next frame's step starts from them.
    newRot = look.newRot;
    relPos = look.relPos;
}

void TeamsChampionshipsUI::UpdateUI() {
    if (!KnownState(state)) return;
    const size_t column = IndexOf(state);
    for (const PanelRow& row : kPanelTable) {
        if (row.byState[column] != Row::Kept)
            Show(this->*row.widget, row.byState[column] == Row::On);
    }
    // The points texts are four lists of text widgets and not single entities, so they have their
    // own row outside the panel table.
    if (kPointsRow[column] != Row::Kept) {
        const bool shown = kPointsRow[column] == Row::On;
        for (auto* group :
             {&teamsMatchupPoints.pointsRoundGroup1, &teamsMatchupPoints.pointsRoundGroup2,
              &teamsMatchupPoints.pointsRoundGroup3, &teamsMatchupPoints.pointsRoundGroup4}) {
            for (const HubText& points : *group) {
                if (points) points->SetEnabled(shown);
            }
        }
    }
    // The coin's column is null, which keeps the target CoinFlipScreen set just before this call.
    if (const auto target = kCameraTargets[column]) cameraTarget = this->*target;
    const TeamsChampionshipManager* manager = Manager();
    // Has to come last: the table may just have switched on controls, such as exitButton in the
    // knockout state, that an ending hides again.
    if (runtime_.ending != Ending::None ||
        (manager != nullptr && manager->roundIndex > KnockoutBracket::kFinal))
        ShowEnding();
}

void TeamsChampionshipsUI::ShowEnding() {
    for (const auto control : kPlayControls)
        Show(this->*control, false);
    switch (runtime_.ending) {
        case Ending::NotQualified:
            Show(roundRobinFailedPanel, true);
            break;
        case Ending::KnockedOut:
            Show(KnockoutFailedPanel, true);
            break;
        case Ending::Title:
            Show(wonChampionshipButton, true);
            break;
        // Reached when the final is past but no ending has been settled: the controls stay hidden
        // and no result is shown.
        case Ending::None:
            break;
    }
}

void TeamsChampionshipsUI::EndChampionship(Ending ending) {
    runtime_.ending = ending;
    // The win panel is opened here and not in ShowEnding, so a later UpdateUI does not reopen it
    // after the player has closed it.
    if (ending == Ending::Title) Show(championshipWinPanel, true);
    UpdateUI();
}

// An unstarted or finished fade does not block; a running one does.
bool TeamsChampionshipsUI::Busy() const {
    return runtime_.settingUp || runtime_.leaving ||
           (runtime_.fade.IsValid() && !runtime_.fade.IsDone());
}

// Also establishes that the manager exists, which StartRaceButton relies on when it dereferences
// it.
bool TeamsChampionshipsUI::CanRaceNow() const {
    const TeamsChampionshipManager* manager = TeamsChampionshipManager::Current();
    return !Busy() && runtime_.ending == Ending::None && manager != nullptr &&
           manager->roundIndex >= 0 && manager->roundIndex <= KnockoutBracket::kFinal;
}

// --- Controls ------------------------------------------------------------------------------------

void TeamsChampionshipsUI::CoinFlipScreen() {
    // The toss opens from the matchups or the bracket. The results screen is refused, so the
    // player has to move on from it first.
    if (!CanRaceNow() || (state != State::roundRobinMatchups && state != State::knockoutTournament))
        return;
    // Set before UpdateUI, which has no target of its own for this state. Without a coin the
    // camera keeps its previous target.
    if (coin) cameraTarget = &coin->GetTransform();
    state = State::CoinFlip;
    SetCameraPosition();
    UpdateUI();
}

void TeamsChampionshipsUI::ChooseHeads() {
    Call(true);
}

void TeamsChampionshipsUI::ChooseTails() {
    Call(false);
}

// One call per toss: a second press while the coin is up, or after it has landed, is no call.
void TeamsChampionshipsUI::Call(bool heads) {
    if (!CanRaceNow() || state != State::CoinFlip || (coin && (coin->flip || coin->hasFlipped)))
        return;
    eng::Log::Info(heads ? "PLAYER CHOSE HEADS!" : "PLAYER CHOSE TAILS!");
    choseHeads = heads;
    // The coin is given the call before HeadsOrTails starts the toss.
    if (coin) coin->playerChoseHeads = heads;
    HeadsOrTails();
}

void TeamsChampionshipsUI::HeadsOrTails() {
    playerPole = TossForPole(coin.Get(), choseHeads);
}

void TeamsChampionshipsUI::StartRaceButton() {
    // Only once the coin has landed: the race takes its pole from this toss.
    if (!CanRaceNow() || state != State::CoinFlip || !coin || coin->flip || !coin->hasFlipped)
        return;
    TeamsChampionshipManager& manager = *Manager();
    // After 2 completed races the third group race is due; after 3 the knockout begins.
    const bool started =
        manager.roundsComplete > 2 ? StartKnockoutTournamentRace() : StartChampionshipRace();
    // A refused start leaves the hub as it was, so the button can be pressed again.
    if (!started) return;
    runtime_.leaving = true;
    StartFade(ScreenFadeOut(fadeSpeed * 2));
}

void TeamsChampionshipsUI::CloseRoundRobinSuccessPanel() {
    if (runtime_.leaving) return;
    Show(roundRobinSuccessPanel, false);
}

void TeamsChampionshipsUI::CloseChampionshipWonPanel() {
    if (runtime_.leaving) return;
    Show(championshipWinPanel, false);
    Show(exitButton, false);
}

void TeamsChampionshipsUI::GoToWinningScreen() {
    // Unlike Busy(), this does not wait for a fade. It needs a settled title, so the ceremony
    // cannot be reached by a team that lost.
    if (runtime_.leaving || runtime_.settingUp || runtime_.ending != Ending::Title) return;
    // Tested before leaving is set; otherwise a missing scene would leave the hub with its buttons
    // dead.
    if (!eng::SceneManager::IsRegistered(kWinnersCircleScene)) {
        eng::Log::Error("Championship hub: there is no winners' ceremony scene to go to");
        return;
    }
    runtime_.leaving = true;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->StopMusic();
    QelSceneController::LoadWithOrWithoutLoader(kWinnersCircleScene);
}

void TeamsChampionshipsUI::Exit() {
    if (runtime_.leaving) return;
    if (!eng::SceneManager::IsRegistered(menuScene)) {
        eng::Log::Error(
            fmt::format("Championship hub: there is no scene '{}' to leave for", menuScene));
        return;
    }
    runtime_.leaving = true;
    // With a fade, the scene load and the manager's removal happen at the end of ScreenFadeIn;
    // without one they happen at once.
    if (fadeOnExit && screenFade) {
        StartFade(ScreenFadeIn(fadeSpeed * 2, menuScene));
        return;
    }
    LeaveForMenuNow();
}

void TeamsChampionshipsUI::FailedExit() {
    // Tested before the deletion, so a press while the hub is already leaving does not touch the
    // save.
    if (runtime_.leaving) return;
    DeleteSavedChampionshipData();
    Exit();
}

// The manager lives on through scene changes, so going to the menu has to destroy it explicitly,
// or the old championship would still be running there.
void TeamsChampionshipsUI::LeaveForMenuNow() {
    eng::SceneManager::LoadScene(menuScene);
    if (TeamsChampionshipManager* manager = Manager()) eng::Destroy(manager->GetEntity());
}

void TeamsChampionshipsUI::BackToMenuRefusing(std::string_view why) {
    eng::Log::Error(fmt::format("Championship hub: {}; back to the main menu", why));
    // Set before anything else can fail, so the buttons stay blocked on a hub without a usable
    // championship, even when the menu scene is missing.
    runtime_.leaving = true;
    Show(loadingPanel, false);
    if (!eng::SceneManager::IsRegistered(menuScene)) {
        eng::Log::Error(fmt::format("Championship hub: there is no scene '{}'", menuScene));
        return;
    }
    LeaveForMenuNow();
}

void TeamsChampionshipsUI::DeleteSavedChampionshipData() {
    Key::DeleteLostChampionship();
}

// Writes to the log and changes nothing. The championship's saved vehicle and team appear next to
// the player's current ones, so the pairs can be compared.
void TeamsChampionshipsUI::ShowSaveData() const {
    const auto saved = [](std::string_view key) { return eng::SaveData::Load<std::string>(key); };
    eng::Log::Info("SAVED DATA IS AS FOLLOWS:");
    eng::Log::Info(fmt::format("Is DEMO DERBY: {}",
                               eng::SaveData::Load<bool>(Key::kIsDerby) ? "True" : "False"));
    eng::Log::Info(fmt::format("Championship Vehicle: {}", saved(Key::kVehicle)));
    eng::Log::Info(
        fmt::format("Player Vehicle: {}", eng::PlayerPrefs::GetString(Keys::kPlayerVehicle)));
    eng::Log::Info(fmt::format("Championship Team: {}", saved(Key::kTeam)));
    eng::Log::Info(fmt::format("Players Team: {}", eng::PlayerPrefs::GetString(Keys::kPlayerTeam)));
    eng::Log::Info(
        fmt::format("CHECK THAT SAVED: {}", TeamsChampionshipManager::SavedLeadTeamsName(0)));
    eng::Log::Info("END OF SAVED DATA SHOW");
}

// --- Fades and the saving panel
// --------------------------------------------------------------------

void TeamsChampionshipsUI::StartFade(eng::Routine fade) {
    // Busy() watches this handle, so it follows the latest fade started here.
    runtime_.fade = StartRoutine(std::move(fade));
}

eng::Routine TeamsChampionshipsUI::ScreenFadeOut(float speed) {
    co_await ScreenFade::Out(screenFade, speed);
}

// The scene name is by value because it is used after the waits. The ending does the same as
// LeaveForMenuNow, so a change to one belongs in the other.
eng::Routine TeamsChampionshipsUI::ScreenFadeIn(float speed, std::string scene) {
    co_await ScreenFade::In(screenFade, speed);
    co_await eng::NextFrame{};
    eng::SceneManager::LoadScene(scene);
    if (TeamsChampionshipManager* manager = Manager()) eng::Destroy(manager->GetEntity());
}

eng::Routine TeamsChampionshipsUI::ScreenFadeInFadeOut(float speed) {
    co_await ScreenFade::InOut(screenFade, speed);
}

eng::Routine TeamsChampionshipsUI::SavingPanel() {
    Show(savingPanel, true);
    // The flag has to be set before this runs; it picks both the text and the time shown, 5
    // seconds for a failure and 2 otherwise.
    const bool failed = runtime_.lastSaveFailed;
    SetText(savingText, failed ? "The round could not be saved to disk. Play goes on; it is "
                                 "saved with the next write that succeeds."
                               : "Saving...");
    co_await eng::WaitForSeconds{failed ? kSaveFailedSeconds : kSavingSeconds};
    Show(savingPanel, false);
}

}  // namespace Vrek
