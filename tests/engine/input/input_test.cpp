/*
 * Feeds made-up key, pad, touch and tilt events into the static Input and VirtualInput classes,
 * runs engine frames and reads the answers back. What a Feed call passes in waits for the next
 * frame, so the checks on it come after RunFrames. A key or button edge then lasts one frame,
 * while the held state lasts until the release. VirtualInput sits on top: a registered virtual
 * axis answers by itself, otherwise the device axis is summed with tilt and offset and held to
 * -1..1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

using InputTest = testing::EngineTest;

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    Input::FeedKey(Key::Escape, true);
    EXPECT_FALSE(Input::GetKey(Key::Escape)) << "fed input shows from the next frame";
    RunFrames(1);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::AnyKeyDown());
    RunFrames(1);
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::FeedKey(Key::Escape, false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

// Both events reach the same frame and the key ends up released, so comparing its state with the
// frame before would miss the tap. Both edges have to be kept as the events arrive.
TEST_F(InputTest, TapBetweenTwoFramesStillReadsAsPressedAndReleased) {
    Input::FeedKey(Key::V, true);
    Input::FeedKey(Key::V, false);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::V));
    EXPECT_TRUE(Input::GetKeyUp(Key::V));
    EXPECT_FALSE(Input::GetKey(Key::V));
}

// A reader in FixedUpdate runs before the frame's Updates; both must see the same press.
struct EdgeRecorder : Component {
    void FixedUpdate() override { fixed.push_back(Input::GetKeyDown(Key::Space)); }
    void Update() override { update.push_back(Input::GetKeyDown(Key::Space)); }
    std::vector<bool> fixed;
    std::vector<bool> update;
};

// Frames of 0.02 s give one fixed step each, hence three entries in both lists. The first frame
// runs before the press, the second sees the edge and the third no longer does.
TEST_F(InputTest, FixedUpdateAndUpdateSeeTheSameFrame) {
    auto& recorder = Entity::Create("Recorder").AddComponent<EdgeRecorder>();
    RunFrames(1, 0.02f);
    Input::FeedKey(Key::Space, true);
    RunFrames(2, 0.02f);
    EXPECT_EQ(recorder.fixed, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(recorder.update, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, KeyAxesSmoothWithSensitivityGravityAndSnap) {
    Input::FeedKey(Key::RightArrow, true);
    RunFrames(1);
    // A default frame is 1/60 s and the axis climbs at 3 per second, so one frame gives 0.05 while
    // the raw value is already 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // 20 more frames would make 21 * 0.05 = 1.05, which is held at 1.
    RunFrames(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    Input::FeedKey(Key::RightArrow, false);
    // The fall runs at 3 per second too: 1 - 10 * 0.05 = 0.5.
    RunFrames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);

    // Pressing the other way jumps through zero first.
    Input::FeedKey(Key::A, true);
    // Without the snap, one step would only bring 0.5 down to 0.45.
    RunFrames(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5f);
}

TEST_F(InputTest, PadAxesHaveADeadZoneAndTheStrongestEntryWins) {
    Input::FeedPadAxis(PadAxis::LeftX, 0.1f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.1f);
    Input::FeedPadAxis(PadAxis::LeftX, -0.6f);
    // The key has had one frame to climb, so the stick's -0.6 is stronger. The winner is taken
    // whole; the two are not added.
    Input::FeedKey(Key::D, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.6f);
}

TEST_F(InputTest, GameAxesAndButtonsAreDefinedByName) {
    AxisSettings rt;
    rt.name = "RT";
    rt.source = AxisSettings::Source::Pad;
    rt.padAxis = PadAxis::RightTrigger;
    rt.sensitivity = 1;
    Input::DefineAxis(rt);
    AxisSettings start;
    start.name = "Start";
    // PadButtonKey turns a pad button number into a key value, so an axis can use it as its
    // positive end and GetButtonDown finds it by the axis name.
    start.positive = PadButtonKey(7);
    Input::DefineAxis(start);

    Input::FeedPadAxis(PadAxis::RightTrigger, 0.75f);
    Input::FeedPadButton(7, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("RT"), 0.75f);
    EXPECT_TRUE(Input::GetButtonDown("Start"));
    EXPECT_TRUE(Input::GetPadButton(7));
    // Pad buttons are not keyboard use.
    EXPECT_FALSE(Input::AnyKeyDown());
}

// Three lookups of one unknown name, two as an axis and one as a button, share a single report.
// The count is taken before the pad button calls because those log an error of their own.
TEST_F(InputTest, BadNamesAndNumbersLogAndReadAsNothing) {
    EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Nope"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "an unknown name is reported once";
    EXPECT_FALSE(Input::GetPadButton(20));
    EXPECT_FALSE(Input::GetPadButton(-1));
    EXPECT_TRUE(LogContains(LogLevel::Error, "Pad button 20 does not exist"));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    Input::FeedTouch(1, TouchPhase::Began, {100, 200});
    RunFrames(1);
    // Stops the test if there is no touch, since GetTouch returns null past the end and the next
    // line dereferences it. GetTouch takes a position in the list, so finger 1 is found at 0.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    EXPECT_TRUE(Input::PrimaryPointerDown());

    Input::FeedTouch(1, TouchPhase::Moved, {110, 195});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Moved);
    // Measured from the last position: 110 - 100 = 10 and 195 - 200 = -5.
    EXPECT_FLOAT_EQ(Input::GetTouch(0)->deltaPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0)->deltaPosition.y, -5.0f);
    EXPECT_FALSE(Input::PrimaryPointerDown());

    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Stationary);
    Input::FeedTouch(1, TouchPhase::Ended, {110, 195});
    RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0), nullptr);
}

// A touch has one phase at a time, so unlike a key tap the two events can't share a frame: Ended
// is held back until the second frame, and the touch is gone in the third.
TEST_F(InputTest, QuickTapIsDownForOneFrameThenLifted) {
    Input::FeedTouch(4, TouchPhase::Began, {5, 5});
    Input::FeedTouch(4, TouchPhase::Ended, {5, 5});
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Began);
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0)->phase, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, OnlyAFingerCountsAsATouchscreen) {
    Input::FeedTouch(Input::kMouseFinger, TouchPhase::Began, {10, 10});
    RunFrames(1);
    EXPECT_FALSE(Input::TouchscreenUsed()) << "the mouse's press is no touchscreen";
    Input::FeedTouch(1, TouchPhase::Began, {20, 20});
    EXPECT_FALSE(Input::TouchscreenUsed()) << "what is fed shows from the next frame";
    RunFrames(1);
    EXPECT_TRUE(Input::TouchscreenUsed());
    Input::FeedTouch(1, TouchPhase::Ended, {20, 20});
    RunFrames(2);
    EXPECT_TRUE(Input::TouchscreenUsed()) << "for the rest of the run";
}

Vec3 TiltedBy(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::sin(r), -std::cos(r), 0};
}

TEST_F(InputTest, TiltSwitchAddsTheDevicesTiltToHorizontal) {
    VirtualInput::SetRigActive(VirtualInput::kTiltRig, true);
    struct Case {
        Vec3 acceleration;
        float steer;
    };
    // The numbers fit full steer at 25 degrees: 12.5 / 25 = 0.5, and -40 is held at -1. The last
    // device lies flat, where x and y are 0 and there is no sideways angle to read.
    for (const Case c : {Case{TiltedBy(12.5f), 0.5f}, Case{TiltedBy(-40), -1.0f},
                         Case{TiltedBy(0), 0.0f}, Case{{0, 0, -1}, 0.0f}}) {
        Input::FeedAcceleration(c.acceleration);
        RunFrames(1);
        EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), c.steer, 1e-4f);
    }
    // The keys still steer beside the tilt: a device without a tilt sensor has nothing else.
    Input::FeedAcceleration(TiltedBy(-12.5f));
    Input::FeedKey(Key::RightArrow, true);
    // 30 frames bring the key to 1, and the tilt adds -0.5.
    RunFrames(30);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_FALSE(VirtualInput::AxisExists("Horizontal")) << "no virtual axis hides the keys";
    VirtualInput::SetRigActive(VirtualInput::kTiltRig, false);
    // No frame runs before this read: turning the rig off acts at once.
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, AxisOffsetsAddToTheDevicesWithinTheRange) {
    VirtualInput::SetAxisOffset("Vertical", 1);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f) << "shows at once";
    Input::FeedKey(Key::DownArrow, true);
    // Long enough for the smoothed key to reach -1, so the sum is 1 - 1 = 0.
    RunFrames(30);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f) << "the key brakes against it";
    Input::FeedKey(Key::DownArrow, false);
    Input::FeedKey(Key::UpArrow, true);
    RunFrames(30);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 1.0f) << "held to the range";
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Vertical"), 1.0f);
    VirtualInput::SetAxisOffset("Vertical", 0);
    EXPECT_FLOAT_EQ(VirtualInput::AxisOffset("Vertical"), 0.0f);
    Input::FeedKey(Key::UpArrow, false);
    RunFrames(30);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.0f);

    VirtualInput::RegisterAxis("Jump");
    VirtualInput::SetAxis("Jump", 0.25f);
    VirtualInput::SetAxisOffset("Jump", 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Jump"), 0.25f) << "a virtual axis answers alone";
}

TEST_F(InputTest, VirtualAxesAndButtonsAnswerBeforeTheDevices) {
    VirtualInput::RegisterAxis("Vertical");
    VirtualInput::SetAxis("Vertical", 0.7f);
    Input::FeedKey(Key::DownArrow, true);
    RunFrames(5);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Vertical"), 0.7f);

    VirtualInput::RegisterButton("Jump");
    VirtualInput::SetButtonDown("Jump");
    RunFrames(1);
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
    RunFrames(1);
    EXPECT_TRUE(VirtualInput::GetButton("Jump"));
    EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
    VirtualInput::SetButtonUp("Jump");
    RunFrames(1);
    EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));

    VirtualInput::SetAxis("Steer", 1);
    EXPECT_TRUE(LogContains(LogLevel::Error, "Virtual axis 'Steer' is not registered"));
}

// The key is not released and the rig not turned off, so Reset alone must clear both. The frame
// afterwards would bring out an event still waiting, and the built-in axes must exist at the end.
TEST_F(InputTest, ResetForgetsEverything) {
    Input::FeedKey(Key::Q, true);
    VirtualInput::SetRigActive(VirtualInput::kTiltRig, true);
    RunFrames(1);
    Engine::Reset();
    RunFrames(1);
    EXPECT_FALSE(Input::GetKey(Key::Q));
    EXPECT_FALSE(VirtualInput::IsRigActive(VirtualInput::kTiltRig));
    EXPECT_TRUE(Input::HasAxis("Horizontal"));
}

}  // namespace
}  // namespace eng
