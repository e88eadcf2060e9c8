#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/pointer_state.h"

namespace eng {

// Turns SDL's events into the input model's feed and the UI's pointer routing: keys, the mouse
// (as the pointer and as touch 0), fingers, game controllers (opened and closed as they come
// and go) and the accelerometer. Without one, the arrow keys tilt the device.
class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `height` is the window's height in pixels (SDL's y runs down, the engine's up).
    void Handle(const SDL_Event& event, int width, int height);
    // Once per frame after the events: the key tilt, when there is no accelerometer.
    void EndEvents();
    const PointerState& Pointer() const { return pointer_; }

private:
    struct ControllerCloser {
        void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
    };
    struct SensorCloser {
        void operator()(SDL_Sensor* s) const { SDL_SensorClose(s); }
    };

    void HandleKey(const SDL_KeyboardEvent& key);
    void PointerDown(Vec2 position, int pointerId);
    void PointerUp(Vec2 position, int pointerId);
    void HandleFinger(const SDL_TouchFingerEvent& finger, int width, int height);
    void AddController(int deviceIndex);
    void RemoveController(SDL_JoystickID id);
    int FingerId(SDL_FingerID finger);
    void OpenAccelerometer();

    PointerState pointer_;
    bool mouseHeld_ = false;
    std::unordered_map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerCloser>>
        controllers_;
    std::unique_ptr<SDL_Sensor, SensorCloser> accelerometer_;
    std::unordered_map<SDL_FingerID, int> fingers_;
    bool tiltLeft_ = false;
    bool tiltRight_ = false;
};

}  // namespace eng
