/*
 * Takes the race from the filled grid to moving cars. StartTheRace prepares the racers and then
 * either waits on the starting grid panel or runs the countdown, which steps once per frame until
 * Go hands over to StartRace. That enables the drivers, starts recording and music and sets
 * raceStarted, which the towing and elimination code tests. Resuming from a pause has its own
 * countdown, measured in real time.
 */
#include <fmt/core.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/car_control.h"
#include "game/common/replay_control.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/start_light_control.h"
#include "game/race/statistics.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/camera/camera_manager.h"

namespace Vrek {

namespace {

// A countdown step ends once its second has run down this far.
constexpr float kStepEnd = 0.01f;
constexpr float kGridBlockSeconds = 4;
constexpr const char* kResumeSteps[] = {"3", "2", "1", "GO"};

void SetCountDownText(std::string_view text) {
    if (RaceUI* ui = RaceUI::instance.Get()) ui->SetCountDownText(text);
}

// The start's numbers and its "GO!" are logged too, so a run without a screen shows the start.
void ShowStep(std::string_view text) {
    SetCountDownText(text);
    eng::Log::Info(fmt::format("Countdown: {}", text));
}

// Takes a pointer to the clip's member, so callers can name a sound without having a SoundManager;
// without one nothing plays.
void PlaySound(eng::Handle<eng::AudioClip> SoundManager::DefaultSounds::*clip) {
    if (SoundManager* sounds = SoundManager::instance.Get())
        sounds->PlayDefaultSound(sounds->defaultSounds.*clip);
}

// Called both before and after the countdown; the music starts at the call that matches the
// configured moment.
void StartMusicAt(SoundManager::MusicStart when) {
    SoundManager* sounds = SoundManager::instance.Get();
    if (sounds != nullptr && sounds->musicStart == when) sounds->StartMusic();
}

}  // namespace

void RaceManager::StartTheRace() {
    if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
    if (RaceUI* ui = RaceUI::instance.Get()) ui->RefreshInRaceStandings();
    SetRacerPreferences();
    if (QuickRaceManager::Current() != nullptr && showStartingGrid) {
        // Both teams wait on the grid until the player starts the countdown from the grid
        // panel; the state is set without refreshing the HUD's panels.
        if (CameraManager* cameras = CameraManager::instance.Get())
            cameras->ActivateStartingGridCamera();
        _raceState = RaceState::StartingGrid;
        return;
    }
    StartRoutine(Countdown(countdownDelay));
}

eng::Routine RaceManager::Countdown(float delay) {
    // The flag is set before the first wait, so a second start request returns here instead of
    // running two countdowns.
    if (_raceType == RaceType::TimeTrial || countdownBegun_) co_return;
    countdownBegun_ = true;
    aboutToStart = true;
    canRev = true;
    SwitchRaceState(RaceState::Racing);
    if (CameraManager* cameras = CameraManager::instance.Get()) cameras->ActivatePlayerCamera();
    StartMusicAt(SoundManager::MusicStart::BeforeCountdown);
    co_await eng::WaitForSeconds{delay};

    aboutToStart = false;
    startCountdown = true;
    // One more than the first number shown, because CountdownStep decrements before it displays. A
    // countdownFrom of 3 starts at 4 and shows 3, 2, 1.
    currentCountdownTime = countdownFrom + 1;
    if (StartLightControl* lights = StartLightControl::instance.Get()) lights->StartLightsOff();
    while (startCountdown) {
        CountdownStep();
        // Go has cleared the flag, so the loop ends without waiting another frame.
        if (!startCountdown) break;
        co_await eng::NextFrame{};
    }
    // Keeps "GO!" on screen for a second after the cars are released.
    co_await eng::WaitForSeconds{1};
    SetCountDownText("");
}

void RaceManager::CountdownStep() {
    countdownTimer -= eng::Time::DeltaTime();
    if (currentCountdownTime <= 0) {
        Go();
        return;
    }
    if (countdownTimer >= kStepEnd) return;
    const int before = currentCountdownTime--;
    // Reset rather than carried over, so time overshot in a long frame is dropped and each frame
    // shows at most one number.
    countdownTimer = 1;
    // The last second runs down without a number; "GO!" follows on the next frame.
    if (before < 2) return;
    ShowStep(std::to_string(currentCountdownTime));
    PlaySound(&SoundManager::DefaultSounds::countdownSound);
}

void RaceManager::Go() {
    startCountdown = false;
    ShowStep("GO!");
    PlaySound(&SoundManager::DefaultSounds::startRaceSound);
    if (StartLightControl* lights = StartLightControl::instance.Get()) lights->StartLightsGreen();
    canRev = false;
    StartRace();
}

void RaceManager::StartRace() {
    std::vector<eng::Handle<eng::Entity>> cars;
    for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>()) {
        cars.emplace_back(&car->GetEntity());
        if (auto* input = car->GetComponent<PlayerInputControl>()) input->SetEnabled(true);
        if (auto* driver = car->GetComponent<AiDriverControl>()) driver->SetEnabled(true);
        // AllOpponentsEliminated later strips this list of knocked-out cars until one is left.
        if (_raceType == RaceType::Elimination) eliminationList.emplace_back(car);
    }
    if (ReplayRecorderControl* replay = GetComponent<ReplayRecorderControl>();
        replay != nullptr && enableReplay)
        replay->GetRacersAndStartRecording(cars);
    StartMusicAt(SoundManager::MusicStart::AfterCountdown);
    raceStarted = true;
    StartRoutine(GridBlockTimer());
}

eng::Routine RaceManager::GridBlockTimer() {
    blockOnStart = true;
    while (true) {
        blockOnStartTimer += eng::Time::DeltaTime();
        if (blockOnStartTimer > kGridBlockSeconds) break;
        co_await eng::NextFrame{};
    }
    blockOnStart = false;
}

// Counts in real time because the time scale is restored only on the last line; scaled waits would
// stand still if the pause had set it to 0.
eng::Routine RaceManager::CountdownAfterPause() {
    for (const char* step : kResumeSteps) {
        SetCountDownText(step);
        eng::Log::Info(step);
        co_await WaitForRealSeconds(1);
    }
    SetCountDownText("");
    // A pause during a stoppage returns to the red lights, so the cars are not released early.
    SwitchRaceState(redLights ? RaceState::RedLights : RaceState::Racing);
    eng::Time::SetTimeScale(1);
}

eng::Routine RaceManager::WaitForRealSeconds(float seconds) {
    const float end = eng::Time::RealtimeSinceStartup() + seconds;
    // Checked once per frame, so the wait ends on the first frame at or after the end time.
    while (eng::Time::RealtimeSinceStartup() < end)
        co_await eng::NextFrame{};
}

}  // namespace Vrek
