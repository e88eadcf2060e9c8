/*
 * Drives a ReplayManager by hand, calling FixedUpdate directly, and checks the frames, poses and
 * race states that result. Record writes a position into each car before the step that samples it,
 * so the z a car has during playback tells which frame was applied. A recording comes first and
 * ends through StopRecording or by filling up; Play then opens the replay with a chosen frame and
 * speed, and Steps advances it and collects the frame counter. The race, the HUD and the car list
 * are shared by the helpers, and a test may add cars or wheels before it starts recording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/common/car_repair_control.h"
#include "game/race/qel_original_position.h"
#include "game/race/replay_controls.h"
#include "game/race/replay_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using State = ReplayManager::ReplayState;

// Counts calls and repairs nothing, so a test can tell one scene reset from one reset per car.
class CountingRepair : public CarRepairControl {
public:
    void Repair() override { ++repairs; }
    int repairs = 0;
};

// The replay on a race manager, with cars it records frame by frame: car i stands at
// (i, 0, frame) on frame `frame`, so every pose names its frame.
class ReplayTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        race_ = &MakeRace([](RaceManager& r) { r.GetEntity().AddComponent<ReplayManager>(); });
        // Read after MakeRace, whose callback adds the component this instance refers to.
        replay_ = ReplayManager::instance.Get();
        hud_ = &MakeHud([](RaceUI& ui) {
            // With no fade at the start, the alpha read in the looping test comes from the
            // replay's own fade.
            ui.fadeOnStart = false;
            ui.screenFade = &Panel(ui.GetEntity(), "Fade").AddComponent<eng::Image>();
        });
        for (int i = 0; i < 3; ++i)
            cars_.push_back(&MakeCarBody("Car " + std::to_string(i)));
    }

    static eng::Entity& MakeCarBody(const std::string& name) {
        eng::Entity& car = eng::Entity::Create(name);
        car.AddComponent<eng::Rigidbody>().SetUseGravity(false);
        car.AddComponent<CountingRepair>();
        return car;
    }

    // Builds the handles afresh from cars_, so cars pushed after SetUp are recorded too.
    std::vector<eng::Handle<eng::Entity>> Cars() const { return {cars_.begin(), cars_.end()}; }

    // Record(10) leaves frames 0 to 9. The poses are written before FixedUpdate because that call
    // samples them; in the other order frame f would hold z = f - 1.
    void Record(int frames) {
        replay_->GetRacersAndStartRecording(Cars());
        for (int f = 0; f < frames; ++f) {
            for (size_t i = 0; i < cars_.size(); ++i)
                cars_[i]->GetTransform().SetPosition(
                    {static_cast<float>(i), 0, static_cast<float>(f)});
            replay_->FixedUpdate();
        }
        replay_->StopRecording();
    }

    // The frame car 0 stands at.
    float ShownFrame() const { return cars_[0]->GetTransform().Position().z; }

    // Frame and speed are written after ViewReplay, so they hold whatever values opening the
    // replay sets.
    void Play(int from, int speed) {
        replay_->ViewReplay();
        replay_->CurrentFrame = from;
        replay_->PlaybackSpeed = speed;
    }

    // Each step also compares car 0's z with CurrentFrame, so a counter that moves without its
    // pose being applied fails at once. Small whole numbers are exact as floats, so plain equality
    // is enough.
    std::vector<int> Steps(int count) {
        std::vector<int> frames;
        for (int i = 0; i < count; ++i) {
            replay_->FixedUpdate();
            frames.push_back(replay_->CurrentFrame);
            EXPECT_EQ(ShownFrame(), static_cast<float>(replay_->CurrentFrame));
        }
        return frames;
    }

    RaceManager* race_ = nullptr;
    ReplayManager* replay_ = nullptr;
    RaceUI* hud_ = nullptr;
    std::vector<eng::Entity*> cars_;
};

TEST_F(ReplayTest, SpeedButtonsTogglePauseHoldsTheTimeAndAnySpeedEndsAPause) {
    replay_->AdjustPlaybackSpeed(2);
    EXPECT_EQ(replay_->PlaybackSpeed, 2);
    replay_->AdjustPlaybackSpeed(2);
    EXPECT_EQ(replay_->PlaybackSpeed, 1) << "the same button again: normal speed";

    replay_->PauseReplay();
    EXPECT_EQ(replay_->PlaybackSpeed, 0);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    replay_->PauseReplay();
    EXPECT_EQ(replay_->PlaybackSpeed, 1);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);

    // A speed button pressed during a pause must restart the clock as well, or the scene would
    // stay frozen at speed 4.
    replay_->PauseReplay();
    replay_->AdjustPlaybackSpeed(4);
    EXPECT_EQ(replay_->PlaybackSpeed, 4);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(ReplayTest, ARewindStopsAtTheStartAndPlaysForwardAgain) {
    Record(20);
    Play(10, -2);
    // From 10 at -2 the frames are 8, 6, 4 and 2. The next step does not show 0: the speed has
    // turned to 1 by then, so 2 is followed by 3.
    EXPECT_EQ(Steps(6), (std::vector<int>{8, 6, 4, 2, 3, 4}));
    EXPECT_EQ(replay_->PlaybackSpeed, 1);

    Play(3, -4);
    // The first step would land on 3 - 4 = -1 and is held at 0.
    EXPECT_EQ(Steps(2), (std::vector<int>{0, 1})) << "never a frame below 0";
    Play(6, 2);
    EXPECT_EQ(Steps(2), (std::vector<int>{8, 10}));
    // Frame 10 of 20 recorded: despite its name the value is a fraction, not a number out of 100.
    EXPECT_FLOAT_EQ(replay_->ReplayPercent, 0.5f);
}

// However many cars run out on the same step, the replay starts over once: one fade, each car
// repaired once, props back in place, and the frames again from 0.
TEST_F(ReplayTest, TheEndFadesResetsTheSceneOnceAndLoopsFromTheStart) {
    eng::Entity& prop = eng::Entity::Create("Cone");
    prop.GetTransform().SetPosition({5, 0, 5});
    prop.AddComponent<QelOriginalPosition>();
    // This frame runs while the cone is still at (5, 0, 5), so that is the place it returns to,
    // not the one it is pushed to afterwards.
    RunFrames(1);
    prop.GetTransform().SetPosition({9, 1, 9});
    Record(10);
    Play(7, 1);
    // Zeroed after Play, so a repair made on opening the replay is not counted as part of the
    // loop.
    for (eng::Entity* car : cars_)
        car->GetComponent<CountingRepair>()->repairs = 0;
    // Ten frames end at index 9, yet 8 is followed by 0: the step that would reach the last frame
    // starts over instead.
    EXPECT_EQ(Steps(3), (std::vector<int>{8, 0, 1}));
    for (eng::Entity* car : cars_)
        EXPECT_EQ(car->GetComponent<CountingRepair>()->repairs, 1);
    EXPECT_EQ(prop.GetTransform().Position(), (eng::Vec3{5, 0, 5}));
    EXPECT_EQ(hud_->screenFade->GetColor().a, 1.0f) << "the fade-out began";
}

TEST_F(ReplayTest, WatchingWithoutFramesOnlySaysSo) {
    replay_->StopRecording();
    EXPECT_EQ(replay_->TotalFrames(), 0) << "no slots, no frames";
    race_->_raceState = RaceState::Complete;
    replay_->ViewReplay();
    EXPECT_TRUE(LogContains(ReplayManager::kViewingReplay));
    EXPECT_EQ(race_->_raceState, RaceState::Complete);
    EXPECT_EQ(replay_->replayState, State::NONE);
}

TEST_F(ReplayTest, LeavingShowsTheRaceTypesPanelAndTheControlsActOnlyWhilePlaying) {
    Record(10);
    ReplayControls& controls = eng::Entity::Create("Panel").AddComponent<ReplayControls>();
    race_->_raceState = RaceState::Racing;
    controls.ExitReplay();
    controls.AdjustPlaybackSpeed(4);
    EXPECT_EQ(race_->_raceState, RaceState::Racing) << "no replay plays: nothing happens";
    EXPECT_EQ(replay_->PlaybackSpeed, 1);

    // No step runs between Play and ExitReplay, so the frame checked at the end is the 4 set here:
    // leaving resets the speed but does not rewind.
    for (const auto& [type, after] : {std::pair{RaceType::LapKnockout, RaceState::KnockedOut},
                                      std::pair{RaceType::Circuit, RaceState::Complete}}) {
        race_->_raceType = type;
        Play(4, 1);
        controls.AdjustPlaybackSpeed(-2);
        EXPECT_EQ(race_->_raceState, RaceState::Replay);
        controls.ExitReplay();
        EXPECT_EQ(race_->_raceState, after);
        EXPECT_EQ(replay_->replayState, State::NONE);
        EXPECT_EQ(replay_->PlaybackSpeed, 1);
        EXPECT_EQ(replay_->CurrentFrame, 4) << "watching again goes on from here";
    }
}

// A car losing a wheel on frame 500, and wheels past the sixteenth: each loose wheel is parked
// out of sight before its frame and follows its own path from it; the car's wheel is back on
// when the replay rewinds past that frame.
TEST_F(ReplayTest, LostWheelsAreParkedBeforeTheirFrameAndEveryWheelGetsItsSlot) {
    eng::Entity& car = *cars_[0];
    std::vector<Dravo::VehicleWheel*> wheels;
    for (int k = 0; k < 4; ++k) {
        eng::Entity& w = eng::Entity::Create("Wheel" + std::to_string(k), car.GetTransform());
        wheels.push_back(&w.AddComponent<Dravo::VehicleWheel>());
    }
    car.AddComponent<Dravo::VehicleController>().RefreshWheels();
    std::vector<eng::Entity*> loose;
    replay_->GetRacersAndStartRecording(Cars());
    for (int f = 0; f < 800; ++f) {
        // One wheel comes loose per frame from 500 to 516, 17 in all, so loose[i] first appears on
        // frame 500 + i.
        if (f == 500 || (f > 500 && f < 517)) {
            if (f == 500) wheels[0]->SetEnabled(false);
            loose.push_back(&eng::Entity::Create("Loose"));
            replay_->AddBrokenWheelsToReplay(*loose.back());
        }
        for (size_t i = 0; i < loose.size(); ++i)
            loose[i]->GetTransform().SetPosition({static_cast<float>(i), 0, static_cast<float>(f)});
        replay_->FixedUpdate();
    }
    replay_->StopRecording();
    ASSERT_EQ(loose.size(), 17u);
    EXPECT_TRUE(LogContains(ReplayManager::kWheelAdded));

    Play(300, 1);
    replay_->FixedUpdate();
    EXPECT_TRUE(wheels[0]->IsEnabled());
    EXPECT_EQ(loose[0]->GetTransform().Position(), ReplayManager::kParkedWheel.Position);
    // One step at speed 1 shows 521, after the last loss on 516, so the first and the 17th wheel
    // both stand where they were recorded.
    replay_->CurrentFrame = 520;
    replay_->FixedUpdate();
    EXPECT_FALSE(wheels[0]->IsEnabled());
    EXPECT_TRUE(wheels[1]->IsEnabled());
    EXPECT_EQ(loose[0]->GetTransform().Position(), (eng::Vec3{0, 0, 521}));
    EXPECT_EQ(loose[16]->GetTransform().Position(), (eng::Vec3{16, 0, 521})) << "the 17th wheel";
    // The step shows 513, the first frame of loose[13].
    replay_->CurrentFrame = 512;
    replay_->FixedUpdate();
    EXPECT_EQ(loose[13]->GetTransform().Position(), (eng::Vec3{13, 0, 513}));
    EXPECT_EQ(loose[14]->GetTransform().Position(), ReplayManager::kParkedWheel.Position)
        << "the 15th comes off on frame 514";
    // 501 - 2 = 499, one frame before the car lost its wheel.
    replay_->PlaybackSpeed = -2;
    replay_->CurrentFrame = 501;
    replay_->FixedUpdate();
    EXPECT_TRUE(wheels[0]->IsEnabled()) << "rewound before the wheel came off";
    EXPECT_EQ(loose[0]->GetTransform().Position(), ReplayManager::kParkedWheel.Position);
}

// The recording stops at its bound with one warning, keeps what it has, and plays.
TEST_F(ReplayTest, AFullRecordingStopsOnceWarnedAndStillPlays) {
    for (int i = 0; i < 61; ++i)
        cars_.push_back(&MakeCarBody("More " + std::to_string(i)));
    replay_->GetRacersAndStartRecording(Cars());
    const size_t frameBytes =
        cars_.size() * sizeof(ReplayManager::VehicleState) + sizeof(ReplayManager::RedLightTexture);
    // Whole frames only: if the bound were 1000 bytes and a frame 300, 3 would fit.
    const int fit = static_cast<int>(ReplayManager::kMaxRecordingBytes / frameBytes);
    // The 100 steps past the bound must add neither frames nor further warnings.
    for (int f = 0; f < fit + 100; ++f)
        replay_->FixedUpdate();
    EXPECT_EQ(replay_->replayState, State::NONE);
    EXPECT_EQ(replay_->TotalFrames(), fit);
    EXPECT_LE(replay_->RecordingBytes(), ReplayManager::kMaxRecordingBytes);
    const auto& log = eng::Log::Captured();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const eng::LogEntry& e) {
                                return e.level == eng::LogLevel::Warning &&
                                       e.text.find("The replay is full") != std::string::npos;
                            }),
              1);
    // Two steps of 4 go from fit - 10 to fit - 6 and fit - 2, still inside the recording, so the
    // replay has not looped.
    Play(fit - 10, 4);
    replay_->FixedUpdate();
    replay_->FixedUpdate();
    EXPECT_EQ(replay_->CurrentFrame, fit - 2);
    EXPECT_EQ(replay_->replayState, State::Playing);
}

}  // namespace
}  // namespace Vrek
