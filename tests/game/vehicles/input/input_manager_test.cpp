/*
 * Raw keys, pad axes and pad buttons are fed to the engine, and the tests check the device, named
 * axes and camera controls that the input manager derives from them. Fed values stay in force
 * until they are fed again, so a test has to release one input before it can try another alone.
 */
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/testing/engine_test.h"
#include "game/vehicles/input/input_manager.h"

namespace Vrek {
namespace {

class InputManagerTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager_ = &eng::Entity::Create("InputManager").AddComponent<InputManager>();
        // One frame lets the manager start before a test feeds input.
        RunFrames(1);
    }
    InputManager* manager_ = nullptr;
};

TEST_F(InputManagerTest, TheDeviceFollowsWhatThePlayerTouchesAndLogsEachSwitch) {
    EXPECT_EQ(InputManager::instance.Get(), manager_);
    EXPECT_EQ(manager_->inputDevice, InputManager::InputDevice::Keyboard);

    // A stick resting slightly off centre counts as the pad in use.
    eng::Input::FeedPadAxis(eng::PadAxis::RightX, 0.02f);
    RunFrames(2);
    EXPECT_EQ(manager_->inputDevice, InputManager::InputDevice::XboxController);
    EXPECT_TRUE(LogContains("Switched to Controller input"));

    // The stick is still off centre here, so the pad and the keyboard are active together and the
    // pad wins.
    eng::Input::FeedKey(eng::Key::W, true);
    RunFrames(2);
    EXPECT_EQ(manager_->inputDevice, InputManager::InputDevice::XboxController)
        << "a key while the pad is in use keeps the pad";

    // The stick is centred and W released first; with the stick still at 0.02 the pad would count
    // as in use and Space could not switch the device.
    eng::Input::FeedPadAxis(eng::PadAxis::RightX, 0);
    eng::Input::FeedKey(eng::Key::W, false);
    RunFrames(1);
    eng::Input::FeedKey(eng::Key::Space, true);
    RunFrames(2);
    EXPECT_EQ(manager_->inputDevice, InputManager::InputDevice::Keyboard);
    EXPECT_TRUE(LogContains("Switched to Keyboard input"));
}

TEST_F(InputManagerTest, WithoutAutoDetectionTheDeviceNeverChanges) {
    manager_->autoDetectInputDevice = false;
    eng::Input::FeedPadButton(3, true);
    RunFrames(2);
    EXPECT_EQ(manager_->inputDevice, InputManager::InputDevice::Keyboard);
}

TEST_F(InputManagerTest, ThePadsTriggersDriveAndItsButtonsAreNamed) {
    eng::Input::FeedPadAxis(eng::PadAxis::RightTrigger, 0.8f);
    // Button 9 is the one read below under the name LB.
    eng::Input::FeedPadButton(9, true);
    RunFrames(2);
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), 0.8f);
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("RT"), 0.8f);
    EXPECT_TRUE(eng::Input::GetButton("LB"));
    // The right trigger is let go before the left is pulled, so that Vertical shows the left
    // trigger alone as -1.
    eng::Input::FeedPadAxis(eng::PadAxis::RightTrigger, 0);
    eng::Input::FeedPadAxis(eng::PadAxis::LeftTrigger, 1);
    RunFrames(2);
    EXPECT_FLOAT_EQ(eng::Input::GetAxis("Vertical"), -1) << "the left trigger brakes";
    // Button 9 has not been released, so LB is still held when the camera controls are read.
    const auto controls = manager_->ReadCameraControls();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->lookLeft);
}

}  // namespace
}  // namespace Vrek
