/*
 * Translates SDL events into calls on the engine's Input model and the UI's UiPointer, flipping
 * window coordinates so that y runs up. The backend passes each pending event to Handle and then
 * calls EndEvents once per frame, which supplies gravity from the arrow keys when no accelerometer
 * was opened. Between events the object remembers whether the mouse is held as a touch, which id
 * each finger has and which tilt keys are down. The left mouse button and the fingers take the
 * same route, as touches for Input and pointers for the UI, told apart by id.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_key_map.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/ui_pointer.h"

namespace eng {

namespace {

constexpr int kMouseFinger = Input::kMouseFinger;
constexpr float kKeyTilt = 0.6f;  // sideways g of a key tilt, about 37 degrees

// Flips y against the window's height: in a 720-pixel window SDL's y of 700 becomes 20, and the
// top edge, 0, becomes 720.
Vec2 FromWindow(int x, int y, int height) {
    return {static_cast<float>(x), static_cast<float>(height - y)};
}

// SDL numbers the middle button 2 and the right one 3, so the ids are mapped by name rather than
// by subtracting one. Side buttons give -1, which Handle drops.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Presses a debug button under the point, if any; such a press does not reach the UI.
bool PressDebugButton(Vec2 position, int height) {
    // Debug rectangles are measured from the top, so the engine's y is turned back. The right and
    // bottom edges are exclusive: a point on the border of two touching buttons hits just one.
    const float x = position.x, y = static_cast<float>(height) - position.y;
    for (const DebugButton& button : DebugGui::Buttons()) {
        const Rect& r = button.rect;
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
            DebugGui::Press(button.label);
            return true;
        }
    }
    return false;
}

}  // namespace

SdlInput::SdlInput() {
    // A failure here is only a warning, since keys, mouse and fingers do not depend on these
    // subsystems.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning(fmt::format("No game controllers or sensors: {}", SDL_GetError()));
    }
    OpenAccelerometer();
    // A resting device lies flat, face up.
    Input::FeedAcceleration({0, 0, -1});
}

SdlInput::~SdlInput() {
    // The handles are closed by hand because members are destroyed only after this body, when the
    // subsystems that own them would already be shut down.
    controllers_.clear();
    accelerometer_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Keeps the first accelerometer that opens; one that fails leaves the pointer empty and the search
// goes on. If it stays empty, EndEvents feeds the key tilt instead.
void SdlInput::OpenAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accelerometer_.reset(SDL_SensorOpen(i));
        if (accelerometer_) return;
    }
}

void SdlInput::Handle(const SDL_Event& event, int width, int height) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            UiPointer::TypeText(event.text.text);
            break;
        case SDL_MOUSEMOTION: {
            // SDL also reports a finger as a mouse. Those copies are skipped here and for the
            // buttons, or one finger would act both as itself and as the mouse's touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_.inWindow = true;
            pointer_.position = FromWindow(event.motion.x, event.motion.y, height);
            Input::FeedMousePosition(pointer_.position);
            // A moving mouse is a touch only while a press that went through PointerDown lasts;
            // hovering just updates the position.
            if (mouseHeld_) {
                Input::FeedTouch(kMouseFinger, TouchPhase::Moved, pointer_.position);
                UiPointer::Move(pointer_.position, kMouseFinger);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButton(event.button.button);
            if (button < 0) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            pointer_.position = FromWindow(event.button.x, event.button.y, height);
            Input::FeedMousePosition(pointer_.position);
            Input::FeedMouseButton(button, down);
            // Right and middle buttons end here: they are reported as mouse buttons but never
            // become touches.
            if (button != 0) break;
            if (down) {
                // Leaving before PointerDown keeps mouseHeld_ false, so the moves and the release
                // that follow send no touch without a beginning.
                if (PressDebugButton(pointer_.position, height)) break;
                PointerDown(pointer_.position, kMouseFinger);
            } else if (mouseHeld_) {
                PointerUp(pointer_.position, kMouseFinger);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            Input::FeedScroll(event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, width, height);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            AddController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemoveController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int button = PadButtonFromSdl(event.cbutton.button);
            if (button >= 0) Input::FeedPadButton(button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const PadAxis axis = PadAxisFromSdl(event.caxis.axis);
            if (axis != PadAxis::Count) {
                // SDL's axis runs from -32768 to 32767, so full deflection to the negative side
                // would give slightly less than -1 without the clamp.
                Input::FeedPadAxis(axis, std::max(-1.0f, event.caxis.value / 32767.0f));
            }
            break;
        }
        case SDL_SENSORUPDATE:
            if (accelerometer_ &&
                event.sensor.which == SDL_SensorGetInstanceID(accelerometer_.get())) {
                // SDL reports m/s^2 with the reaction to gravity; the engine reads g towards it.
                const float* d = event.sensor.data;
                // Lying flat and face up, a device reports about +9.8 on z, which becomes -1 here,
                // the same resting value the constructor feeds.
                Input::FeedAcceleration({-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY,
                                         -d[2] / SDL_STANDARD_GRAVITY});
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::ReleaseAll();
                // The button may be let go over another window, so the touch is ended at its last
                // known position. This clears mouseHeld_, and a late button-up then sends no
                // second end.
                if (mouseHeld_) PointerUp(pointer_.position, kMouseFinger);
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                pointer_.inWindow = false;
            }
            break;
        default:
            break;
    }
}

// Auto-repeat counts only for Backspace, so holding it keeps deleting. Other repeats are dropped
// before the feed, which therefore sees one press per physical press.
void SdlInput::HandleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) {
        if (key.keysym.sym == SDLK_BACKSPACE) UiPointer::Backspace();
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    if (down && key.keysym.sym == SDLK_BACKSPACE) UiPointer::Backspace();
    if (down && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER)) {
        UiPointer::Submit();
    }
    // The arrows are remembered for EndEvents and still reach the game as ordinary keys below.
    if (key.keysym.sym == SDLK_LEFT) tiltLeft_ = down;
    if (key.keysym.sym == SDLK_RIGHT) tiltRight_ = down;
    const Key mapped = KeyFromSdl(key.keysym.sym);
    if (mapped != Key::None) Input::FeedKey(mapped, down);
}

void SdlInput::PointerDown(Vec2 position, int pointerId) {
    if (pointerId == kMouseFinger) {
        mouseHeld_ = true;
        // The widget is looked up before the press is routed below, so it is the one under the
        // pointer at the moment of the press.
        pointer_.pressed = UiPointer::WidgetAt(position);
    }
    Input::FeedTouch(pointerId, TouchPhase::Began, position);
    UiPointer::Down(position, pointerId);
}

void SdlInput::PointerUp(Vec2 position, int pointerId) {
    if (pointerId == kMouseFinger) {
        mouseHeld_ = false;
        pointer_.pressed = nullptr;
    }
    Input::FeedTouch(pointerId, TouchPhase::Ended, position);
    UiPointer::Up(position, pointerId);
}

// Gives a finger a small id that it keeps until HandleFinger erases it on release. With ids 1 and
// 2 in use, lifting the first frees 1, and the next new finger gets 1 again rather than 3.
int SdlInput::FingerId(SDL_FingerID finger) {
    if (const auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // The smallest id not in use; 0 is the mouse's.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& finger, int width, int height) {
    const int id = FingerId(finger.fingerId);
    // SDL gives finger positions as fractions of the window: (0.25, 0.25) in an 800 by 600 window
    // becomes (200, 450).
    const Vec2 position{finger.x * static_cast<float>(width),
                        (1.0f - finger.y) * static_cast<float>(height)};
    // Fingers whose id is beyond what the UI tracks still reach Input as touches; only the UI
    // routing is skipped.
    const bool routed = id < UiPointer::kMaxPointers;
    if (finger.type == SDL_FINGERDOWN) {
        Input::FeedTouch(id, TouchPhase::Began, position);
        if (routed) UiPointer::Down(position, id);
    } else if (finger.type == SDL_FINGERMOTION) {
        Input::FeedTouch(id, TouchPhase::Moved, position);
        if (routed) UiPointer::Move(position, id);
    } else {
        Input::FeedTouch(id, TouchPhase::Ended, position);
        if (routed) UiPointer::Up(position, id);
        // The id is freed last, after both the touch and the UI pointer have ended under it.
        fingers_.erase(finger.fingerId);
    }
}

void SdlInput::AddController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(
            fmt::format("Cannot open game controller {}: {}", deviceIndex, SDL_GetError()));
        return;
    }
    // The added event carries a device index, which shifts as pads come and go, while the removed
    // event carries the instance id. The map is keyed by the latter so that RemoveController finds
    // its entry.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Log::Info(fmt::format("Game controller connected: {}", SDL_GameControllerName(controller)));
    // SDL counts opens of the same pad. If one is announced twice, reset closes the earlier
    // reference and the new one keeps the pad open.
    controllers_[id].reset(controller);
}

void SdlInput::RemoveController(SDL_JoystickID id) {
    // Erasing closes the handle through its deleter. A pad that never opened has no entry, so
    // nothing is released on its account.
    if (controllers_.erase(id) == 0) return;
    Log::Info("Game controller disconnected");
    // What the pad held is let go, so a car does not keep accelerating on its own.
    for (int button = 0; button < kPadButtonCount; ++button)
        Input::FeedPadButton(button, false);
    for (int axis = 0; axis < static_cast<int>(PadAxis::Count); ++axis) {
        Input::FeedPadAxis(static_cast<PadAxis>(axis), 0);
    }
}

void SdlInput::EndEvents() {
    if (accelerometer_) return;
    const float x = (tiltRight_ ? kKeyTilt : 0.0f) - (tiltLeft_ ? kKeyTilt : 0.0f);
    // The vector keeps a length of 1 g: one arrow gives x = 0.6 and z = -0.8. Both arrows cancel
    // out to (0, 0, -1), the same as none.
    Input::FeedAcceleration({x, 0, -std::sqrt(1.0f - x * x)});
}

}  // namespace eng
