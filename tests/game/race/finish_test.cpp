/*
 * Runs a two-car race past its start and checks pausing, resuming, retiring, the end of the race,
 * wins and rewards. Build makes the HUD, then the race, then the cars; Restart wipes saved data
 * and engine state first, so that each row of a table starts anew. There are two ways to let time
 * pass: Step runs a number of frames, and Wait runs real seconds, which go on when the time scale
 * is 0. PauseRace is a toggle, so the number of calls decides whether the race is paused or
 * resuming.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "game/race/start_light_control.h"
#include "game/shell/player_data.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using testing::FakeAiDriver;
using testing::FakePlayerInput;
using testing::FakeRecorder;

// A race run from its countdown to "GO" on the test track with its HUD: the player and one AI
// car, on frames of 1/64 s.
class FinishTest : public testing::RaceTest {
protected:
    // 1/64 has an exact float value, so frame times add up without rounding: 64 frames are 1 s and
    // 32 are half a second.
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override {
        RaceTest::SetUp();
        Build();
    }
    // A fresh race, save file and wallet, for one row of a table; `toGo` runs it past "GO".
    // A new player: pending rewards are kept in the preferences across runs.
    void Restart(const std::function<void(RaceManager&)>& configure = {}, bool toGo = true) {
        // Everything made before this call is gone after the engine reset. Build sets the
        // fixture's pointers again, but a component a test added itself, such as a recorder, has
        // to be added again after Restart.
        eng::SaveData::DeleteAll();
        eng::PlayerPrefs::DeleteAll();
        eng::Engine::Reset();
        PlayerData::ResetState();
        Build(configure, toGo);
    }
    void Build(const std::function<void(RaceManager&)>& configure = {}, bool toGo = true) {
        ui_ = &MakeHud();
        race_ = &MakeRace([&](RaceManager& race) {
            // Each entry is money, vehicle and track, with position 1 at entry 0. The seventh,
            // 250, is what a knocked-out player gets.
            race.raceRewards = {{5000, "", ""}, {3000, "Hot Rod", ""}, {2000, "", "Speedway"},
                                {1000, "", ""}, {0, "", ""},           {0, "", ""},
                                {250, "", ""}};
            // A runoff pays even in this short race of two cars; a circuit race needs 15 racers
            // and 8 laps, as the reward table shows.
            race._raceType = RaceType::Runoff;
            race.totalLaps = 3;
            // Runs last, so a test can override any of the defaults above.
            if (configure) configure(race);
        });
        player_ = &MakeCar("Player", "Player", {0, 0, 20});
        input_ = &player_->GetEntity().AddComponent<FakePlayerInput>();
        rival_ = &MakeCar("Rival", "Opponent", {0, 0, 15});
        rival_->GetEntity().AddComponent<FakeAiDriver>();
        // Leaves the race before its start, for tests of the start countdown.
        if (!toGo) return;
        ASSERT_TRUE(RunUntil([&] { return race_->raceStarted; }, 1000, kStep));
        // 70 frames are about 1.09 s, enough for the "GO" of the start to be over.
        Step(70);
    }

    void Step(int frames) { RunFrames(frames, kStep); }
    // Real seconds pass whatever the time scale.
    void Wait(float seconds) { RunSeconds(seconds, kStep); }

    RaceUI* ui_ = nullptr;
    RaceManager* race_ = nullptr;
    Statistics* player_ = nullptr;
    Statistics* rival_ = nullptr;
    FakePlayerInput* input_ = nullptr;
};

TEST_F(FinishTest, PauseAndResumeOnTheRealTimeCountdown) {
    eng::AudioListener::SetVolume(1);
    race_->PauseRace();
    EXPECT_TRUE(LogContains("PAUSERACE CALLED!"));
    EXPECT_EQ(race_->_raceState, RaceState::Paused);
    EXPECT_EQ(eng::Time::TimeScale(), 0);
    EXPECT_EQ(eng::AudioListener::Volume(), 0);
    EXPECT_TRUE(ui_->pausePanel->ActiveSelf());
    const float lapTime = player_->lapTimeCounter;
    // Real time, because at time scale 0 a wait in race time would not end.
    Wait(2);
    EXPECT_EQ(player_->lapTimeCounter, lapTime) << "race time stands still";

    // The second call does not resume at once: it starts the countdown, with the race creeping at
    // a tenth of its speed.
    race_->PauseRace();
    EXPECT_EQ(race_->_raceState, RaceState::UnPausing);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.1f);
    EXPECT_EQ(ui_->racingUI.countdown->GetText(), "3");
    // The countdown takes a real second for each of 3, 2 and 1 and another for "GO". At 3.5 s "GO"
    // is showing; 0.6 s later, at 4.1 s, the race is on.
    Wait(3.5f);
    EXPECT_EQ(ui_->racingUI.countdown->GetText(), "GO");
    EXPECT_EQ(race_->_raceState, RaceState::UnPausing);
    Wait(0.6f);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_EQ(ui_->racingUI.countdown->GetText(), "");
}

TEST_F(FinishTest, PauseDuringTheResumeCountdownStopsIt) {
    race_->PauseRace();
    race_->PauseRace();
    Wait(1.5f);
    // The third call comes 1.5 s into the countdown and pauses again.
    race_->PauseRace();
    EXPECT_EQ(race_->_raceState, RaceState::Paused);
    EXPECT_EQ(ui_->racingUI.countdown->GetText(), "");
    // The stopped countdown had 2.5 s left, so 4 s would show it if it were still running.
    Wait(4);
    EXPECT_EQ(race_->_raceState, RaceState::Paused) << "the stopped countdown never ends";
    EXPECT_EQ(eng::Time::TimeScale(), 0);
    race_->PauseRace();
    // The new countdown starts from 3 again and needs its full 4 s.
    Wait(4.1f);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
}

TEST_F(FinishTest, PauseIsRefusedOnceTheRaceIsOver) {
    for (const RaceState state :
         {RaceState::StartingGrid, RaceState::Complete, RaceState::KnockedOut, RaceState::Replay}) {
        SCOPED_TRACE(static_cast<int>(state));
        // The state is set by hand, so the refusal is checked apart from the way a race gets
        // there. A time scale of 1 shows that nothing was half done.
        race_->_raceState = state;
        race_->PauseRace();
        EXPECT_EQ(race_->_raceState, state);
        EXPECT_EQ(eng::Time::TimeScale(), 1);
    }
    race_->_raceState = RaceState::Racing;
    // The flag alone is enough to refuse a pause, even while the state still says Racing.
    race_->raceCompleted = true;
    race_->PauseRace();
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
}

TEST_F(FinishTest, PauseDuringTheStartCountdownResumesAtOnce) {
    Restart({}, false);
    // One second into the start countdown: aboutToStart is set and raceStarted is not.
    Step(64);
    ASSERT_TRUE(race_->aboutToStart);
    race_->PauseRace();
    EXPECT_EQ(race_->_raceState, RaceState::Paused);
    // No resume countdown here: state and time scale are back within the call, while the start
    // countdown still has to finish.
    race_->PauseRace();
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    EXPECT_EQ(eng::Time::TimeScale(), 1);
    EXPECT_TRUE(RunUntil([&] { return race_->raceStarted; }, 1000, kStep))
        << "the start countdown carries on";
}

TEST_F(FinishTest, PauseUnderRedLightsResumesIntoRedLights) {
    race_->RedLightsStart();
    // The stoppage does not take effect at once; 200 frames, about 3.1 s, are ample for the state
    // to change.
    Step(200);
    ASSERT_EQ(race_->_raceState, RaceState::RedLights);
    race_->PauseRace();
    // The resume goes back to the state the pause interrupted, not simply to Racing.
    race_->PauseRace();
    Wait(4.1f);
    EXPECT_EQ(race_->_raceState, RaceState::RedLights);
}

TEST_F(FinishTest, RetireReturnsToTheRaceAtFullSpeed) {
    struct Case {
        const char* what;
        bool stoppage;
        RaceState expected;
    };
    for (const Case& c : {Case{"racing", false, RaceState::Racing},
                          Case{"under red lights", true, RaceState::RedLights}}) {
        SCOPED_TRACE(c.what);
        Restart();
        if (c.stoppage) {
            race_->RedLightsStart();
            Step(200);
        }
        race_->PauseRace();
        race_->PauseRace();  // the resume countdown is running: retiring stops it
        race_->PauseRace();
        race_->RetireFromRace();
        EXPECT_EQ(race_->_raceState, c.expected);
        EXPECT_EQ(eng::Time::TimeScale(), 1);
        // Longer than a whole resume countdown, so one left running would have ended by now and
        // changed the state.
        Wait(4.1f);
        EXPECT_EQ(race_->_raceState, c.expected);
    }
}

TEST_F(FinishTest, EndRaceCountsWinsOnlyForARaceDrivenToTheLine) {
    struct Case {
        const char* what;
        int rank;
        bool knockedOut;
        bool retired;
        float wins;
    };
    const std::vector<Case> cases = {
        {"first", 1, false, false, 1},
        {"second", 2, false, false, 0},
        {"rank 0", 0, false, false, 0},
        {"towed while first", 1, true, false, 0},
        {"retired while first", 1, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        eng::Log::ClearCaptured();
        // Both flags must be set before EndRace, which looks at them when it decides on the win.
        player_->knockedOut = c.knockedOut;
        player_->retired = c.retired;
        race_->EndRace(c.rank);
        // The second call must change nothing: a win stays 1 in the race and in the save file.
        race_->EndRace(c.rank);
        EXPECT_TRUE(race_->raceCompleted);
        EXPECT_EQ(race_->raceWins, c.wins) << "counted once";
        EXPECT_EQ(eng::SaveData::Load<float>("RaceWins"), c.wins);
        // Holds in both directions: the line must be logged for a win and must be missing
        // otherwise.
        EXPECT_EQ(LogContains("RACE WINS = 1"), c.wins == 1);
        EXPECT_EQ(LogContains("GETTING HANG: 10"), c.wins == 1);
    }
}

TEST_F(FinishTest, EndRoutineShowsRaceCompletedThenCompletes) {
    FakeRecorder& recorder = race_->GetEntity().AddComponent<FakeRecorder>();
    race_->EndRace(2);
    EXPECT_EQ(ui_->racingUI.finishedText->GetText(), "RACE COMPLETED");
    EXPECT_FALSE(recorder.recording);
    // The end routine takes half a second: after 31 frames (0.48 s) the state is still Racing,
    // after 33 (0.52 s) it is Complete.
    Step(31);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    Step(2);
    EXPECT_EQ(race_->_raceState, RaceState::Complete);
    EXPECT_FALSE(recorder.playing) << "no automatic replay unless the scene asks for it";
}

TEST_F(FinishTest, AutomaticReplayPlaysWhenThereIsOne) {
    // With 0 recorded frames there is nothing to play, so the race completes without a replay.
    for (const int frames : {0, 120}) {
        SCOPED_TRACE(frames);
        Restart([](RaceManager& race) { race.autoStartReplay = true; });
        FakeRecorder& recorder = race_->GetEntity().AddComponent<FakeRecorder>();
        recorder.frames = frames;
        recorder.cars = {&player_->GetEntity(), &rival_->GetEntity()};
        race_->EndRace(1);
        // Just past the half second of the end routine.
        Step(33);
        EXPECT_EQ(recorder.playing, frames > 0);
        EXPECT_EQ(race_->_raceState, RaceState::Complete) << "complete while the replay plays";
        // The AI driver is switched off while the replay plays and left on when there is none.
        EXPECT_EQ(rival_->GetComponent<FakeAiDriver>()->IsEnabled(), frames == 0);
        EXPECT_TRUE(input_->IsEnabled()) << "the player's own input stays";
    }
}

TEST_F(FinishTest, RewardsByPosition) {
    struct Case {
        const char* what;
        RaceType type;
        int racers;
        int laps;
        int position;
        int winnings;
        const char* vehicle;
        const char* track;
    };
    // Positions 0, -1 and 8 lie outside the seven entries and must pay nothing. The circuit rows
    // sit on the limits: 15 racers with 7 laps or 14 with 8 fail, 15 with 8 pay.
    const std::vector<Case> cases = {
        {"first", RaceType::Runoff, 8, 12, 1, 5000, "", ""},
        {"second wins a car", RaceType::Runoff, 8, 12, 2, 3000, "Hot Rod", ""},
        {"third wins a track", RaceType::Runoff, 8, 12, 3, 2000, "", "Speedway"},
        {"fifth is paid nothing", RaceType::Runoff, 8, 12, 5, 0, "", ""},
        {"beyond the list", RaceType::Runoff, 8, 12, 8, 0, "", ""},
        {"position 0", RaceType::Runoff, 8, 12, 0, 0, "", ""},
        {"position -1", RaceType::Runoff, 8, 12, -1, 0, "", ""},
        {"a short circuit race", RaceType::Circuit, 15, 7, 1, 0, "", ""},
        {"a small circuit race", RaceType::Circuit, 14, 8, 1, 0, "", ""},
        {"a full circuit race", RaceType::Circuit, 15, 8, 1, 5000, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Set after Build, so the rewards are worked out from the race's values at the time of the
        // call.
        race_->_raceType = c.type;
        race_->totalRacers = c.racers;
        race_->totalLaps = c.laps;
        race_->CalculateRaceRewards(c.position);
        EXPECT_EQ(PlayerData::winnings, c.winnings);
        EXPECT_EQ(PlayerData::winningVehicle, c.vehicle);
        EXPECT_EQ(PlayerData::winningTrack, c.track);
    }
    // A car already unlocked is not won again; rewards add up.
    Restart();
    // The vehicle's name is the key that marks it as unlocked. Position 2 still pays its 3000, and
    // with 5000 for position 1 that makes 8000.
    eng::PlayerPrefs::SetInt("Hot Rod", 1);
    race_->CalculateRaceRewards(2);
    race_->CalculateRaceRewards(1);
    EXPECT_EQ(PlayerData::winnings, 8000);
    EXPECT_EQ(PlayerData::winningVehicle, "");
}

TEST_F(FinishTest, KnockedOutPlayerIsPaidTheSeventhReward) {
    player_->knockedOut = true;
    // Rank 1 is passed on purpose: the knocked-out flag outweighs it, and 250 is paid instead of
    // 5000.
    race_->EndRace(1);
    EXPECT_EQ(PlayerData::winnings, 250);
}

TEST_F(FinishTest, StrandedPlayerEndsHisRaceAndIsTowedWithoutTheKnockedOutPanel) {
    StartLightControl& lights = eng::Entity::Create("Lights").AddComponent<StartLightControl>();
    Step(1);
    // In first place, so a win would be counted if the tow did not rule it out.
    player_->rank = 1;
    // Half a turn about z puts the car on its roof; after a while there it counts as stranded.
    player_->GetTransform().SetLocalEulerAngles({0, 0, 180});
    ASSERT_TRUE(RunUntil([&] { return player_->knockedOut; }, 400, kStep));
    EXPECT_TRUE(race_->raceCompleted) << "the player's race ends at once";
    EXPECT_EQ(race_->infieldPointNumber, 1) << "towed";
    EXPECT_EQ(race_->raceWins, 0) << "a tow is no win";
    EXPECT_EQ(PlayerData::winnings, 250) << "the seventh reward";
    // 40 frames, about 0.63 s, see the end routine through.
    Step(40);
    EXPECT_EQ(race_->_raceState, RaceState::Complete);
    EXPECT_FALSE(ui_->failRacePanel->ActiveSelf());
    EXPECT_EQ(ui_->failTitle->GetText(), "");
    // 100 frames in all, about 1.56 s, so the check falls just after the lamps change.
    Step(60);
    EXPECT_EQ(lights.lamps, StartLightControl::Lamps::Red) << "red 1.5 s after the request";
    EXPECT_EQ(race_->_raceState, RaceState::Complete) << "the stoppage leaves the state alone";
}

TEST_F(FinishTest, SlowSpeedHelpRunsEveryFrameOfTheRace) {
    // The start has already run many frames, so the count is compared with its value here and not
    // with 0.
    const int before = input_->slowSpeedHelps;
    Step(10);
    EXPECT_EQ(input_->slowSpeedHelps, before + 10);
}

}  // namespace
}  // namespace Vrek
