/*
 * Handles the pause key, the way in and out of a pause, and everything that follows the end of the
 * player's race. Update polls the key and PauseRace chooses between Pause and Resume from
 * _raceState, with time scale and listener volume changed alongside the state. EndRace is the
 * single gate to the finish: raceCompleted lets it through once and also blocks later pauses. From
 * there the result goes either through the championship standings or through the quick race's
 * reward list, and both end in PayReward, which pays the player and fills the HUD. The finish
 * text, the optional replay and the switch to Complete run beside this in EndRaceRoutine.
 */
#include <fmt/core.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/format.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/qel_championship_titles.h"
#include "game/common/race_keys.h"
#include "game/common/replay_control.h"
#include "game/common/stored_counter.h"
#include "game/race/qel_championship_results_panel.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/shell/player_data.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/camera/camera_manager.h"

namespace Vrek {

namespace {

// While the resume countdown runs, ten real seconds advance the game by one second.
constexpr float kResumeTimeScale = 0.1f;
constexpr float kEndRaceSeconds = 0.5f;
constexpr float kReplayFadeSpeed = 0.5f;
// The reward a player who was knocked out is paid, whatever his rank.
constexpr int kKnockedOutRewardPosition = 7;
// A circuit race pays only with a full field over a real distance.
constexpr int kCircuitRewardRacers = 15;
constexpr int kCircuitRewardLaps = 8;
// Goes to the HUD in the slot that otherwise holds the credits text.
constexpr const char* kNoWin = "NOWIN";
constexpr const char* kRaceCompleted = "RACE COMPLETED";

// Looks the player up by tag on each call; null when there is no tagged object or it carries no
// Statistics, so callers must check.
Statistics* PlayerStatistics() {
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    return player != nullptr ? player->GetComponent<Statistics>() : nullptr;
}

// The recorder sits on the manager's own entity; null when the scene gives it none.
ReplayRecorderControl* Recorder(const RaceManager& race) {
    return race.GetComponent<ReplayRecorderControl>();
}

}  // namespace

void RaceManager::Update() {
    if (_raceType == RaceType::Elimination) RunEliminationTimer();
    if (PauseKey::WentDown()) {
        eng::Log::Info("PAUSE KEY PRESSED!");
        PauseRace();
    }
    // Waits for the start, and the handle may be empty when Start found no tagged player.
    if (raceStarted) {
        if (PlayerInputControl* input = playersVehicleInput.Get())
            input->AdjustVehicleAtSlowSpeeds();
    }
}

void RaceManager::PauseRace() {
    eng::Log::Info("PAUSERACE CALLED!");
    if (raceCompleted) return;
    switch (_raceState) {
        case RaceState::StartingGrid:
        case RaceState::Complete:
        case RaceState::KnockedOut:
        case RaceState::Replay:
            return;
        case RaceState::Paused:
            Resume();
            return;
        // UnPausing lands here too, so a press during the resume countdown pauses the race again
        // instead of being ignored.
        default:
            Pause();
    }
}

void RaceManager::Pause() {
    // A pause during the resume countdown stops it: the next resume starts a fresh one.
    if (resumeCountdown_.IsValid()) {
        StopRoutine(resumeCountdown_);
        if (RaceUI* ui = RaceUI::instance.Get()) ui->SetCountDownText("");
    }
    SwitchRaceState(RaceState::Paused);
    eng::Time::SetTimeScale(0);
    eng::AudioListener::SetVolume(0);
}

// Starts the world at a tenth of its speed under UnPausing while CountdownAfterPause counts in
// real seconds; that slowed clock therefore does not stretch the countdown.
void RaceManager::Resume() {
    eng::Time::SetTimeScale(kResumeTimeScale);
    SwitchRaceState(RaceState::UnPausing);
    if (startCountdown || aboutToStart) {
        // The start countdown carries on at full speed instead.
        SwitchRaceState(RaceState::Racing);
        eng::Time::SetTimeScale(1);
    } else {
        resumeCountdown_ = StartRoutine(CountdownAfterPause());
    }
    RestoreVolume();
}

// Counterpart to the listener volume of 0 set in Pause; both Resume and RetireFromRace go through
// it.
void RaceManager::RestoreVolume() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->SetVolume();
}

// Leaves the pause at full speed with no countdown. The retired flag is not set here, nor is
// EndRace called.
void RaceManager::RetireFromRace() {
    if (resumeCountdown_.IsValid()) StopRoutine(resumeCountdown_);
    eng::Time::SetTimeScale(1);
    // Paused has overwritten the state, so redLights is what tells whether a stoppage was under
    // way.
    SwitchRaceState(redLights ? RaceState::RedLights : RaceState::Racing);
    RestoreVolume();
}

// `rank` is the finishing place, counted from 1; it decides the win count and, outside a
// championship, the reward.
void RaceManager::EndRace(int rank) {
    if (raceCompleted) return;
    StartRoutine(EndRaceRoutine());
    raceCompleted = true;
    CountRaceWin(rank);
    const Statistics* player = PlayerStatistics();
    if (const QelChampionshipManager* championship = QelChampionshipManager::Current()) {
        // Must come before the panel refresh and the read of championshipPosition, or both would
        // work from standings without this race's points.
        UpdateChampionshipPositions();
        if (QelChampionshipResultsPanel* standings = QelChampionshipResultsPanel::instance.Get())
            standings->UpdateChampionshipResults();
        // The championship pays only once its last round is over.
        if (championship->IsFinalRound())
            CalculateChampionshipRaceRewards(player != nullptr ? player->championshipPosition : 0);
    } else {
        // A knocked-out player ranked 3rd is paid as 7th: raceRewards[6] if the list is that long,
        // otherwise the no-win text.
        const bool knockedOut = player != nullptr && player->knockedOut;
        CalculateRaceRewards(knockedOut ? kKnockedOutRewardPosition : rank);
    }
    if (ReplayRecorderControl* recorder = Recorder(*this)) recorder->StopRecording();
}

void RaceManager::CountRaceWin(int rank) {
    // Only a race the player drove to the line counts: not a tow after a stoppage or a retirement.
    const Statistics* player = PlayerStatistics();
    if (rank != 1 || player == nullptr || player->knockedOut || player->retired) return;
    // Awake loaded the stored total into raceWins, so adding one here and saving continues the
    // count across races.
    raceWins += 1;
    eng::SaveData::Save(Keys::kRaceWins, raceWins);
    eng::Log::Info(fmt::format("RACE WINS = {}", raceWins));
    eng::Log::Info(fmt::format("GETTING HANG: {}", raceWins * 10));
    eng::Log::Info(fmt::format("SMOKING THEM: {}", raceWins * 4));
    eng::Log::Info(fmt::format("ON FIRE: {}", raceWins * 2));
    eng::Log::Info(fmt::format("goOutside: {}", raceWins));
}

eng::Routine RaceManager::EndRaceRoutine() {
    if (RaceUI* ui = RaceUI::instance.Get()) {
        ui->DisableRacePanelChildren();
        ui->SetFinishedText(kRaceCompleted);
    }
    // The wait also lets EndRace run on and stop the recorder before a replay can start from it.
    co_await eng::WaitForSeconds{kEndRaceSeconds};
    if (autoStartReplay) AutoStartReplay();
    SwitchRaceState(RaceState::Complete);
}

void RaceManager::AutoStartReplay() {
    ReplayRecorderControl* recorder = Recorder(*this);
    // An empty recording must be turned away before the fade and the camera change, since nothing
    // could be played.
    if (recorder == nullptr || recorder->TotalFrames() < 1) return;
    if (RaceUI* ui = RaceUI::instance.Get()) StartRoutine(ui->ScreenFadeOut(kReplayFadeSpeed));
    _raceState = RaceState::Replay;
    recorder->StartPlaying();
    if (CameraManager* cameras = CameraManager::instance.Get()) cameras->ActivateCinematicCamera();
    // Recorded cars are to be moved by the playback, so their own input is switched off; handles
    // of cars that are gone are skipped.
    for (const auto& car : recorder->RecordedCars()) {
        if (car) DisableRacerInput(*car);
    }
}

// Places count from 1 and the list from 0: with three rewards, place 3 pays raceRewards[2] and
// place 4 shows the no-win text.
void RaceManager::CalculateRaceRewards(int position) {
    if (position < 1 || position > static_cast<int>(raceRewards.size())) {
        if (RaceUI* ui = RaceUI::instance.Get()) ui->SetRewardText(kNoWin, "", "");
        return;
    }
    // Both limits must be met: 15 cars over 8 laps pays, 14 cars over 8 laps or 15 over 7 does
    // not. The other race types skip this test.
    if (_raceType == RaceType::Circuit &&
        (totalRacers < kCircuitRewardRacers || totalLaps < kCircuitRewardLaps))
        return;
    PayReward(raceRewards[position - 1], true);
}

// Takes the place in the championship standings, not in the last race, and pays from the
// championship's own reward list.
void RaceManager::CalculateChampionshipRaceRewards(int position) {
    const QelChampionshipManager* championship = QelChampionshipManager::Current();
    if (championship == nullptr) return;
    const std::vector<RaceRewards>& rewards = championship->qelchampionshipRewards();
    if (position < 1 || position > static_cast<int>(rewards.size())) {
        // A player outside the standings (position 0) is no champion either.
        if (RaceUI* ui = RaceUI::instance.Get()) ui->SetRewardText(kNoWin, "", "");
        return;
    }
    // The unlock texts are held back from the HUD here, but a car or track in the reward is still
    // unlocked.
    PayReward(rewards[position - 1], false);
    if (position == 1) {
        const QelChampionshipData* data = championship->qelchampionshipData.Get();
        CountChampionshipTitle(data != nullptr ? data->championshipName : "");
    }
}

// Keeps two kinds of record: counters that grow with each title (a stored 2 becomes 3) and a
// per-championship flag that stays 1 however often it is won.
void RaceManager::CountChampionshipTitle(std::string_view championshipName) {
    using Titles = QelChampionshipTitles;
    // The counters are read first, so they count every title and not only this run's.
    championshipWins = game::LoadPrefsCounter(Titles::kChampionshipWins) + 1;
    eng::PlayerPrefs::SetFloat(Titles::kChampionshipWins, championshipWins);
    // A championship without a key of its own gets no flag, though its win is already in the
    // general counter.
    if (const std::string_view key = Titles::KeyFor(championshipName); !key.empty())
        eng::PlayerPrefs::SetInt(key, 1);
    // This title counts twice, once in the general counter above and once in its own.
    if (championshipName == Titles::kNZChampsName) {
        nzChampWins = game::LoadPrefsCounter(Titles::kNZChampsWins) + 1;
        eng::PlayerPrefs::SetFloat(Titles::kNZChampsWins, nzChampWins);
    }
    eng::Log::Info(fmt::format("Single-driver championship won: '{}'", championshipName));
}

// Each part of the reward is optional: credits of 0 or less, an empty name or something already
// unlocked leaves its text empty, and the HUD call still runs to replace all three texts.
void RaceManager::PayReward(const RaceRewards& reward, bool withUnlockTexts) {
    std::string currency;
    if (reward.currency > 0) {
        PlayerData::AddCurrency(reward.currency);
        currency = eng::GroupThousands(reward.currency);
    }
    // A car or track is won only once: its unlock flag is the preference of its name.
    std::string vehicle;
    if (!reward.vehicleUnlock.empty() && !eng::PlayerPrefs::HasKey(reward.vehicleUnlock)) {
        vehicle = reward.vehicleUnlock;
        PlayerData::UnlockVehicle(vehicle);
    }
    std::string track;
    if (!reward.trackUnlock.empty() && !eng::PlayerPrefs::HasKey(reward.trackUnlock)) {
        track = reward.trackUnlock;
        PlayerData::UnlockTrack(track);
    }
    if (RaceUI* ui = RaceUI::instance.Get())
        ui->SetRewardText(currency, withUnlockTexts ? vehicle : "", withUnlockTexts ? track : "");
}

}  // namespace Vrek
