#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/key.h"
#include "game/common/car_control.h"
#include "game/vehicles/input/touch_joystick.h"
#include "game/vehicles/input/ui_button.h"

namespace Vrek {

// The race scene's input bindings: keyboard keys, game-pad axes and buttons, and the on-screen
// buttons, with the device in use. It switches between keyboard and pad by itself when the other
// one is used. Everything is read through the touch-controls layer, which also serves keys and
// pads. The pad's names are added to the input configuration when the manager is created.
class InputManager : public CameraControlSource {
public:
    enum class InputDevice { Keyboard = 0, XboxController = 1 };

    struct KeyboardInput {
        std::string verticalAxis = "Vertical";
        std::string horizontalAxis = "Horizontal";
        std::string handbrakeAxis = "Jump";
        eng::Key nitroKey = eng::Key::LeftShift;
        eng::Key respawnKey = eng::Key::Return;
        eng::Key pauseKey = eng::Key::Escape;
        eng::Key switchCamera = eng::Key::V;
        eng::Key cameraLookLEFT = eng::Key::Q;
        eng::Key cameraLookRIGHT = eng::Key::E;
        eng::Key cameraLookBACK = eng::Key::C;
        std::string orbitYaxis = "Mouse Y";
        std::string orbitXaxis = "Mouse X";
    };

    struct XboxControllerInput {
        std::string verticalAxis = "RT";
        std::string negativeVerticalAxis = "LT";
        std::string horizontalAxis = "LeftAnalogHorizontal";
        std::string handbrakeButton = "B";
        std::string nitroButton = "A";
        std::string respawnButton = "Y";
        std::string pauseButton = "Start";
        std::string switchCamera = "Back";
        std::string cameraLookLEFT = "LB";
        std::string cameraLookRIGHT = "RB";
        std::string cameraLookBACK = "RightAnalogueClick";
        std::string orbitYaxis = "RightAnalogVertical";
        std::string orbitXaxis = "RightAnalogHorizontal";
    };

    // The race's on-screen driving controls, wired by the race's touch controls. They add to
    // the keyboard's axes (and so to the pad's): accelerate and brake to the vertical axis, the
    // steering buttons and the stick to the horizontal one, the handbrake to its axis.
    struct MobileInput {
        eng::Handle<UIButton> accelerate;
        eng::Handle<UIButton> brake;
        eng::Handle<UIButton> handBrake;
        eng::Handle<UIButton> nitro;
        eng::Handle<UIButton> steerRight;
        eng::Handle<UIButton> steerLeft;
        eng::Handle<TouchJoystick> steerJoystick;
    };

    static eng::Handle<InputManager> instance;

    InputDevice inputDevice = InputDevice::Keyboard;
    bool autoDetectInputDevice = true;
    KeyboardInput keyboardInput;
    XboxControllerInput xboxControllerInput;
    MobileInput mobileInput;
    bool dontDestroyOnLoad = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The on-screen controls' share of the axes, worked out again whenever one of them changes.
    void ApplyMobileInput() const;
    // A control was pressed, moved or let go: the current manager applies its mobile input.
    static void MobileInputChanged();

    // True when any pad button is held or any pad axis is off exactly 0 this frame.
    static bool DetectControllerInput();
    // Adds the pad's named axes and buttons, and the triggers as throttle and brake, to the input
    // configuration when they are missing.
    static void DefinePadBindings();

    std::optional<CameraControls> ReadCameraControls() const override;
};

}  // namespace Vrek
