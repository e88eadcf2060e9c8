/*
 * Drives the front end with a virtual SDL controller, synthetic finger events and a resolution
 * request. Render lets the backend take in what SDL has queued, and RunFrames(1) then moves the
 * engine on so that Input shows it. Device checks therefore read Input after both steps.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/display.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/engine/backend/frontend_fixture.h"

namespace eng::testing {
namespace {

using FrontendDevicesTest = FrontendTest;

TEST_F(FrontendDevicesTest, ControllersComeAndGoAndTheirButtonsAndAxesReachTheInputModel) {
    // Six axes, fifteen buttons and no hats. The result is a device index, negative on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Render();  // the device-added event opens it
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the front end opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // 32767 is the top of SDL's signed 16-bit axis range and must arrive as 1.0.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Render();
    RunFrames(1);
    EXPECT_TRUE(Input::GetPadButton(0));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 1.0f);

    SDL_JoystickDetachVirtual(device);
    Render();  // unplugged while held: let go
    RunFrames(1);
    EXPECT_FALSE(Input::GetPadButton(0));
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
}

TEST_F(FrontendDevicesTest, AFingerIsATouchAndTapsButtons) {
    // Covers the lower left quarter of the 320 by 240 window, with its centre at (80, 60), where
    // the finger lands.
    Entity& entity = Widget("Button", {0, 0, 160, 120});
    entity.AddComponent<Image>();
    int taps = 0;
    entity.AddComponent<Button>().OnClick().AddListener([&] { ++taps; });

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;  // SDL's fingers are in 0..1 of the window, y down
    finger.tfinger.y = 0.75f;
    SDL_PushEvent(&finger);
    Render();
    RunFrames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    // x is 0.25 * 320 = 80; y is turned over, (1 - 0.75) * 240 = 60.
    EXPECT_EQ(Input::GetTouch(0)->position, (Vec2{80, 60}));
    EXPECT_NE(Input::GetTouch(0)->fingerId, 0) << "0 is the mouse's";

    // Reuses the same event, so finger id and position match the press and the pair counts as one
    // tap.
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    Render();
    EXPECT_EQ(taps, 1);
}

TEST_F(FrontendDevicesTest, TheWindowFollowsTheResolutionTheGameAsksFor) {
    Render();
    EXPECT_EQ(Display::Width(), kWidth) << "the window is reported to the game";
    EXPECT_EQ(Screen::Height(), kHeight);
    EXPECT_FALSE(Screen::FullScreen());

    // The request reaches the window during the next Render, so the sizes are read after it.
    Screen::SetResolution(400, 300, false);
    Render();
    EXPECT_EQ(backend_->Window().Width(), 400);
    EXPECT_EQ(backend_->Window().Height(), 300);
    EXPECT_EQ(Display::Width(), 400) << "cameras and canvases lay out against the new size";
    EXPECT_EQ(Display::Height(), 300);
}

}  // namespace
}  // namespace eng::testing
