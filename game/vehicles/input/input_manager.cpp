/*
 * Registers the pad's names as input axes, feeds the on-screen controls into the keyboard's axes
 * as offsets, and picks keyboard or pad as the device in use. Awake publishes the instance, which
 * the pause key's source and MobileInputChanged look up at each call. Update only chooses the
 * device; ReadCameraControls then reads the set of bindings that goes with it.
 */
#include "game/vehicles/input/input_manager.h"

#include <array>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/input/axis_settings.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace Vrek {

eng::Handle<InputManager> InputManager::instance;

namespace {

using eng::PadAxis;

constexpr int kPadButtons = 20;
constexpr std::array kDetectedAxes = {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                                      "RightAnalogHorizontal", "RightAnalogVertical"};

struct PadAxisName {
    const char* name;
    PadAxis axis;
    bool invert;
};

// The pad's analogue names; "Triggers" reads the right trigger less the left.
constexpr PadAxisName kPadAxes[] = {
    {"LeftAnalogHorizontal", PadAxis::LeftX, false},
    {"LeftAnalogVertical", PadAxis::LeftY, false},
    {"RightAnalogHorizontal", PadAxis::RightX, false},
    {"RightAnalogVertical", PadAxis::RightY, false},
    {"RT", PadAxis::RightTrigger, false},
    {"LT", PadAxis::LeftTrigger, false},
    {"Triggers", PadAxis::RightTrigger, false},
    {"Triggers", PadAxis::LeftTrigger, true},
};

struct PadButtonName {
    const char* name;
    eng::Key key;
};

// The pad's buttons as the front end numbers them (A 0, B 1, X 2, Y 3, Back 4, Start 6, the
// stick clicks 7 and 8, the shoulders 9 and 10).
constexpr PadButtonName kPadButtonNames[] = {
    {"A", eng::Key::PadButton0},
    {"B", eng::Key::PadButton1},
    {"X", eng::Key::PadButton2},
    {"Y", eng::Key::PadButton3},
    {"Back", eng::Key::PadButton4},
    {"Start", eng::Key::PadButton6},
    {"LB", eng::Key::PadButton9},
    {"RB", eng::Key::PadButton10},
    {"RightAnalogueClick", eng::Key::PadButton8},
};

// The name need not be unique: "Triggers" and "Vertical" are each defined once per trigger, the
// left one inverted, so that the two triggers pull against each other on one axis.
eng::AxisSettings PadAxisSetting(const char* name, PadAxis axis, bool invert) {
    eng::AxisSettings a;
    a.name = name;
    a.source = eng::AxisSettings::Source::Pad;
    a.padAxis = axis;
    a.sensitivity = 1;
    a.invert = invert;
    return a;
}

eng::AxisSettings PadButtonSetting(const char* name, eng::Key key) {
    eng::AxisSettings a;
    a.name = name;
    a.positive = key;
    // Buttons read 0 or 1 at once.
    a.sensitivity = a.gravity = 1000;
    return a;
}

// Looks at pad buttons 0 to 19 and stops at the first one held.
bool PadButtonHeld() {
    for (int button = 0; button < kPadButtons; ++button) {
        if (eng::Input::GetPadButton(button)) return true;
    }
    return false;
}

}  // namespace

void InputManager::DefinePadBindings() {
    // RT stands for the whole set. Once it is in the configuration nothing more is added, so the
    // Awake of a later manager does not define the names, or the extra Vertical and Jump entries,
    // a second time.
    if (eng::Input::HasAxis("RT")) return;
    for (const PadAxisName& a : kPadAxes)
        eng::Input::DefineAxis(PadAxisSetting(a.name, a.axis, a.invert));
    for (const PadButtonName& b : kPadButtonNames)
        eng::Input::DefineAxis(PadButtonSetting(b.name, b.key));
    // The car's pedals on the triggers: right drives, left brakes and reverses.
    eng::Input::DefineAxis(PadAxisSetting("Vertical", PadAxis::RightTrigger, false));
    eng::Input::DefineAxis(PadAxisSetting("Vertical", PadAxis::LeftTrigger, true));
    // Jump is the default handbrake axis of the keyboard bindings, so the pad's B button works the
    // handbrake through the same axis as the keyboard.
    eng::Input::DefineAxis(PadButtonSetting("Jump", eng::Key::PadButton1));
}

void InputManager::Awake() {
    instance = this;
    // The source captures nothing and looks the manager up at each call, so it keeps no pointer to
    // this one and reports no press while the handle is empty.
    PauseKey::SetSource([] {
        const InputManager* manager = instance.Get();
        return manager != nullptr && eng::VirtualInput::GetKeyDown(manager->keyboardInput.pauseKey);
    });
    DefinePadBindings();
    if (dontDestroyOnLoad) eng::KeepAcrossLoads(GetEntity());
}

void InputManager::OnDisable() {
    // The on-screen controls go with the scene; the keys and pads read alone again.
    for (const std::string* axis :
         {&keyboardInput.verticalAxis, &keyboardInput.horizontalAxis, &keyboardInput.handbrakeAxis})
        eng::VirtualInput::SetAxisOffset(*axis, 0);
}

void InputManager::ApplyMobileInput() const {
    // A button that is not wired counts as 0, so a layout may leave out some of the controls.
    const auto value = [](const eng::Handle<UIButton>& button) {
        const UIButton* b = button.Get();
        return b != nullptr ? b->Value() : 0.0f;
    };
    const MobileInput& m = mobileInput;
    const TouchJoystick* stick = m.steerJoystick.Get();
    // The buttons and the stick are summed. Right held with the stick at -0.25 gives 0.75, and
    // both buttons held cancel out. Right held with the stick fully right gives 2, passed on as it
    // is; VehicleStandardInput clamps the steering it reads to -1 to 1.
    const float steer =
        value(m.steerRight) - value(m.steerLeft) + (stick != nullptr ? stick->Horizontal() : 0.0f);
    eng::VirtualInput::SetAxisOffset(keyboardInput.verticalAxis,
                                     value(m.accelerate) - value(m.brake));
    eng::VirtualInput::SetAxisOffset(keyboardInput.horizontalAxis, steer);
    eng::VirtualInput::SetAxisOffset(keyboardInput.handbrakeAxis, value(m.handBrake));
}

// Static, so a control needs no reference to the manager; with no manager the change is dropped.
void InputManager::MobileInputChanged() {
    if (const InputManager* manager = instance.Get()) manager->ApplyMobileInput();
}

bool InputManager::DetectControllerInput() {
    if (PadButtonHeld()) return true;
    for (const char* axis : kDetectedAxes) {
        if (eng::VirtualInput::GetAxisRaw(axis) != 0.0f) return true;
    }
    return false;
}

void InputManager::Update() {
    if (!autoDetectInputDevice) return;
    // Both tests below use this one reading, so at most one switch happens in a frame. Going back
    // to the keyboard takes a key going down while the pad is wholly at rest; a stick or trigger
    // still held off 0 keeps the pad in use.
    const bool pad = DetectControllerInput();
    if (inputDevice != InputDevice::XboxController && pad) {
        inputDevice = InputDevice::XboxController;
        eng::Log::Info("Switched to Controller input");
    }
    if (inputDevice == InputDevice::XboxController && !pad && eng::Input::AnyKeyDown()) {
        inputDevice = InputDevice::Keyboard;
        eng::Log::Info("Switched to Keyboard input");
    }
}

std::optional<CameraControlSource::CameraControls> InputManager::ReadCameraControls() const {
    CameraControls c;
    if (inputDevice == InputDevice::Keyboard) {
        const KeyboardInput& k = keyboardInput;
        // Switching reads the press alone, so holding the key changes the camera once; the looks
        // last as long as their keys are held. The pad's branch below keeps the same split.
        c.switchCamera = eng::VirtualInput::GetKeyDown(k.switchCamera);
        c.lookLeft = eng::VirtualInput::GetKey(k.cameraLookLEFT);
        c.lookRight = eng::VirtualInput::GetKey(k.cameraLookRIGHT);
        c.lookBack = eng::VirtualInput::GetKey(k.cameraLookBACK);
        c.orbitX = eng::VirtualInput::GetAxis(k.orbitXaxis);
        c.orbitY = eng::VirtualInput::GetAxis(k.orbitYaxis);
        return c;
    }
    const XboxControllerInput& x = xboxControllerInput;
    c.switchCamera = eng::VirtualInput::GetButtonDown(x.switchCamera);
    c.lookLeft = eng::VirtualInput::GetButton(x.cameraLookLEFT);
    c.lookRight = eng::VirtualInput::GetButton(x.cameraLookRIGHT);
    c.lookBack = eng::VirtualInput::GetButton(x.cameraLookBACK);
    c.orbitX = eng::VirtualInput::GetAxis(x.orbitXaxis);
    c.orbitY = eng::VirtualInput::GetAxis(x.orbitYaxis);
    return c;
}

}  // namespace Vrek
