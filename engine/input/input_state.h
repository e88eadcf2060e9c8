#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/axis_settings.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng::detail {

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
inline constexpr size_t kPadAxisCount = static_cast<size_t>(PadAxis::Count);

// Held state and the edges of one frame (or, for the fed copy, since the last frame).
struct DigitalState {
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> pressed;
    std::bitset<kKeyCount> released;
};

struct FedTouch {
    int fingerId = 0;
    Vec2 position;
    bool began = false;
    bool lifted = false;
    TouchPhase liftPhase = TouchPhase::Ended;
    bool liftReported = false;  // the lift has been read in a frame; the finger goes
};

struct AxisEntry {
    AxisSettings settings;
    float value = 0;  // smoothed, for key entries
};

struct VirtualButton {
    bool fedHeld = false, fedPressed = false, fedReleased = false;
    bool held = false, pressed = false, released = false;
};

// Everything the input module keeps: what was fed since the last frame, and the frame's view.
struct InputState {
    DigitalState fed;
    Vec2 fedMouse;
    float fedScroll = 0;
    std::array<float, kPadAxisCount> fedPad{};
    Vec3 fedAcceleration;
    std::vector<FedTouch> fedTouches;
    bool fedTouchscreen = false;

    int64_t frame = 0;  // the frame last taken over; frames count from 1
    float lastSyncTime = 0;
    DigitalState now;
    Vec2 mouse;
    Vec2 mouseDelta;
    float scroll = 0;
    std::array<float, kPadAxisCount> pad{};
    Vec3 acceleration;
    std::vector<Touch> touches;
    std::vector<Touch> nextTouches;  // reused, so a frame does not allocate
    bool touchscreenUsed = false;

    std::vector<AxisEntry> axes;
    std::set<std::string, std::less<>> reportedUnknown;

    std::map<std::string, float, std::less<>> virtualAxes;
    std::map<std::string, float, std::less<>> axisOffsets;
    std::map<std::string, VirtualButton, std::less<>> virtualButtons;
    std::set<std::string, std::less<>> activeRigs;
    float tiltSteer = 0;  // the tilt rig's share of "Horizontal" this frame
    float fullTiltAngle = 25.0f;
};

InputState& InputStore();
// Takes over what was fed when a new frame has begun since the last call.
void SyncInput();
// The engine's own configuration entries.
std::vector<AxisEntry> DefaultAxisEntries();
// An entry's unsmoothed value in the frame's state (-1, 0 or 1 for keys).
float RawAxisValue(const InputState& s, const AxisEntry& e);
// The steering that `acceleration` gives, -1..1, full at `fullAngle` degrees.
float TiltFrom(Vec3 acceleration, float fullAngle);

}  // namespace eng::detail
