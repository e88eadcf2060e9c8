/*
 * Turns what the devices fed into one steady view per frame. On the first call in a frame,
 * SyncInput runs Latch, which copies the fed half of the single InputState into the half that
 * readers use and clears the one-frame edges. Order matters there: keys, mouse, pad and
 * acceleration are taken over before the axis and tilt values computed from them. InputStore owns
 * the state, and a reset hook puts a fresh one with the default axes in its place.
 */
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"

namespace eng {
namespace detail {
namespace {

// Key::None fills an unused slot; KeyTarget does not count it as held.
AxisSettings KeyAxis(std::string name, Key positive, Key negative, Key altPositive,
                     Key altNegative) {
    AxisSettings a;
    a.name = std::move(name);
    a.positive = positive;
    a.negative = negative;
    a.altPositive = altPositive;
    a.altNegative = altNegative;
    a.snap = true;
    return a;
}

AxisSettings ButtonAxis(std::string name, Key positive, Key altPositive) {
    AxisSettings a = KeyAxis(std::move(name), positive, Key::None, altPositive, Key::None);
    a.sensitivity = a.gravity = 1000.0f;  // buttons read 0 or 1 at once
    a.snap = false;
    return a;
}

AxisSettings PadAxisEntry(std::string name, PadAxis axis) {
    AxisSettings a;
    a.name = std::move(name);
    a.source = AxisSettings::Source::Pad;
    a.padAxis = axis;
    a.sensitivity = 1.0f;
    // Below 0.19 the pad reads 0, and larger values are not rescaled, so the axis steps from 0
    // straight to about 0.19.
    a.deadZone = 0.19f;
    return a;
}

AxisSettings MouseAxis(std::string name, AxisSettings::Source source) {
    AxisSettings a;
    a.name = std::move(name);
    a.source = source;
    // A mouse move of 30 in one frame reads as 3.0; mouse axes are not clamped in RawAxisValue.
    a.sensitivity = 0.1f;
    return a;
}

}  // namespace

// Names repeat on purpose: "Horizontal" and "Vertical" each have a key entry and a pad entry, so a
// name does not identify a single entry.
std::vector<AxisEntry> DefaultAxisEntries() {
    using S = AxisSettings::Source;
    const AxisSettings settings[] = {
        KeyAxis("Horizontal", Key::RightArrow, Key::LeftArrow, Key::D, Key::A),
        PadAxisEntry("Horizontal", PadAxis::LeftX),
        KeyAxis("Vertical", Key::UpArrow, Key::DownArrow, Key::W, Key::S),
        PadAxisEntry("Vertical", PadAxis::LeftY),
        ButtonAxis("Fire2", Key::LeftAlt, Key::Mouse1),
        ButtonAxis("Fire3", Key::LeftShift, Key::Mouse2),
        ButtonAxis("Jump", Key::Space, Key::None),
        MouseAxis("Mouse X", S::MouseX),
        MouseAxis("Mouse Y", S::MouseY),
        MouseAxis("Mouse ScrollWheel", S::MouseScroll),
    };
    std::vector<AxisEntry> entries;
    for (const AxisSettings& a : settings)
        entries.push_back({a, 0.0f});
    return entries;
}

namespace {

InputState Fresh() {
    InputState s;
    s.axes = DefaultAxisEntries();
    return s;
}

// The fed held bits stay, since a key remains down until it is fed as up. Clearing the edges makes
// each one show for a single frame.
void LatchDigital(DigitalState& fed, DigitalState& now) {
    now = fed;
    fed.pressed.reset();
    fed.released.reset();
}

Touch NextTouch(const InputState& s, FedTouch& f) {
    Touch t{f.fingerId, f.position, {}, TouchPhase::Stationary};
    if (f.began) {
        // A finger that came and went between two frames reads as down for one frame and as
        // lifted in the next.
        t.phase = TouchPhase::Began;
        // Returning before the lift is looked at leaves liftReported false, so a finger already
        // lifted stays in fedTouches and reports its lift next frame.
        f.began = false;
        return t;
    }
    // s.touches still holds the previous frame here, so a finger going from x 100 to x 110 gets a
    // delta of 10.
    const auto prev = std::find_if(s.touches.begin(), s.touches.end(),
                                   [&](const Touch& p) { return p.fingerId == f.fingerId; });
    if (prev != s.touches.end()) t.deltaPosition = f.position - prev->position;
    // A lift wins over Moved, but the delta of the last movement is kept.
    if (f.lifted) {
        t.phase = f.liftPhase;
        f.liftReported = true;
    } else if (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) {
        t.phase = TouchPhase::Moved;
    }
    return t;
}

void LatchTouches(InputState& s) {
    // The previous frame's list is still read while the next one is built.
    s.nextTouches.clear();
    for (FedTouch& f : s.fedTouches)
        s.nextTouches.push_back(NextTouch(s, f));
    std::erase_if(s.fedTouches, [](const FedTouch& f) { return f.liftReported; });
    std::swap(s.touches, s.nextTouches);
}

// Two keys for the same direction count once, and opposite directions cancel: Right with D gives
// 1, Right with A gives 0.
float KeyTarget(const InputState& s, const AxisSettings& a) {
    const auto held = [&](Key k) { return k != Key::None && s.now.held[static_cast<size_t>(k)]; };
    float target = 0;
    if (held(a.positive) || held(a.altPositive)) target += 1;
    if (held(a.negative) || held(a.altNegative)) target -= 1;
    return a.invert ? -target : target;
}

}  // namespace

float RawAxisValue(const InputState& s, const AxisEntry& e) {
    const AxisSettings& a = e.settings;
    const float sign = a.invert ? -1.0f : 1.0f;
    switch (a.source) {
        case AxisSettings::Source::Keys:
            return KeyTarget(s, a);
        case AxisSettings::Source::MouseX:
            return s.mouseDelta.x * a.sensitivity * sign;
        case AxisSettings::Source::MouseY:
            return s.mouseDelta.y * a.sensitivity * sign;
        case AxisSettings::Source::MouseScroll:
            return s.scroll * a.sensitivity * sign;
        case AxisSettings::Source::Pad: {
            const float v = s.pad[static_cast<size_t>(a.padAxis)];
            // The dead zone tests the raw reading, before sensitivity and inversion apply.
            return std::fabs(v) < a.deadZone ? 0.0f
                                             : Mathf::Clamp(v * a.sensitivity * sign, -1.0f, 1.0f);
        }
    }
    return 0;
}

namespace {

void Smooth(const InputState& s, AxisEntry& e, float dt) {
    const AxisSettings& a = e.settings;
    if (a.source != AxisSettings::Source::Keys) {
        e.value = RawAxisValue(s, e);
        return;
    }
    const float target = KeyTarget(s, a);
    // Reached with no key held or with opposite keys cancelling. With gravity 3 and dt 0.1, a
    // value of 1 falls to 0.7.
    if (target == 0.0f) {
        e.value = Mathf::MoveTowards(e.value, 0.0f, a.gravity * dt);
        return;
    }
    // The product is negative only when the value still points the other way; snapping starts the
    // new direction from 0.
    if (a.snap && e.value * target < 0.0f) e.value = 0.0f;
    e.value = Mathf::MoveTowards(e.value, target, a.sensitivity * dt);
}

// Virtual buttons latch as real keys do. Virtual axes are not touched here, because their values
// are read live.
void LatchVirtual(InputState& s) {
    for (auto& [name, b] : s.virtualButtons) {
        b.held = b.fedHeld;
        b.pressed = b.fedPressed;
        b.released = b.fedReleased;
        b.fedPressed = b.fedReleased = false;
    }
    s.tiltSteer = s.activeRigs.contains(VirtualInput::kTiltRig)
                      ? TiltFrom(s.acceleration, s.fullTiltAngle)
                      : 0.0f;
}

void Latch(InputState& s) {
    const float now = Time::UnscaledTime();
    // The time since the last latch, so frames in which nobody read input are included. Max keeps
    // it from going negative.
    const float dt = Mathf::Max(now - s.lastSyncTime, 0.0f);
    s.lastSyncTime = now;
    LatchDigital(s.fed, s.now);
    // The delta has to be taken before s.mouse is overwritten.
    s.mouseDelta = s.fedMouse - s.mouse;
    s.mouse = s.fedMouse;
    s.scroll = s.fedScroll;
    // Scroll is an amount per frame and is used up here, while pad and acceleration are levels
    // that persist until fed again.
    s.fedScroll = 0;
    s.pad = s.fedPad;
    s.acceleration = s.fedAcceleration;
    LatchTouches(s);
    s.touchscreenUsed = s.fedTouchscreen;
    for (AxisEntry& e : s.axes)
        Smooth(s, e, dt);
    LatchVirtual(s);
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    // The reset assigns into the existing object, so references from InputStore stay valid, but
    // pointers into its containers do not.
    Engine::AddResetHook([] { InputStore() = Fresh(); });
    return true;
}();

}  // namespace

float TiltFrom(Vec3 acceleration, float fullAngle) {
    // Lying flat there is no left or right to read.
    if (std::fabs(acceleration.x) < 1e-4f && std::fabs(acceleration.y) < 1e-4f) return 0.0f;
    // Upright, (0, -1), gives 0 degrees. With x 0.2 and y -0.98 the angle is about 11.5 degrees,
    // which steers 0.46 at a full angle of 25.
    const float angle = std::atan2(acceleration.x, -acceleration.y) * Mathf::Rad2Deg;
    return Mathf::Clamp(angle / Mathf::Max(fullAngle, 1e-3f), -1.0f, 1.0f);
}

InputState& InputStore() {
    // Built on the first call, so it can be used while other static objects are still being
    // initialised.
    static InputState state = Fresh();
    return state;
}

void SyncInput() {
    InputState& s = InputStore();
    // The stored frame starts at 0 and frames count from 1, so the first frame is always taken
    // over.
    if (s.frame == Time::FrameCount()) return;
    s.frame = Time::FrameCount();
    Latch(s);
}

}  // namespace detail

}  // namespace eng
