#pragma once

#include <span>
#include <string_view>

#include "engine/input/axis_settings.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace eng {

// The devices as the game reads them. Readers see one consistent state per frame: what was fed
// before the frame began (edges included, so a key pressed and released between two frames
// still reads as pressed and released) is taken over at the first read of the frame, and the
// key axes are smoothed then by the frame's real time. Taking the state over at the first read,
// instead of at a fixed hook, puts it before every reader, FixedUpdates included.
//
// The Feed* calls are the one way in, used by the front end (from device events) and by tests.
// What is fed shows from the next frame on.
class Input {
public:
    // Keys, mouse buttons and pad buttons.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // A keyboard key or mouse button went down this frame (pad buttons do not count).
    static bool AnyKeyDown();
    // Pad buttons 0..19; other numbers log an error and read false.
    static bool GetPadButton(int button);
    static float GetPadAxis(PadAxis axis);

    // Named axes and buttons of the configuration. An unknown name logs an error once and reads
    // 0 / false.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool HasAxis(std::string_view name);

    static Vec2 MousePosition();
    // The mouse's left button reads as a touch of this finger; a screen's fingers are numbered
    // from 1.
    static constexpr int kMouseFinger = 0;
    static int TouchCount();
    // Null for an index out of range.
    static const Touch* GetTouch(int index);
    static std::span<const Touch> Touches();
    // Mouse button 0 or a new first touch went down this frame; and where the pointer is.
    static bool PrimaryPointerDown();
    static Vec2 PrimaryPointerPosition();
    // A finger (not the mouse) has touched the screen since the engine started.
    static bool TouchscreenUsed();
    // The device's acceleration in g; (0, -1, 0) upright, (0, 0, -1) lying flat face up.
    static Vec3 Acceleration();

    // The configuration: the engine's entries ("Horizontal", "Vertical", "Fire2", "Fire3",
    // "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel") plus those defined here.
    static void DefineAxis(const AxisSettings& settings);
    static void ClearAxes();
    static void DefineDefaultAxes();

    // Feeding.
    static void FeedKey(Key key, bool down);
    static void FeedMouseButton(int button, bool down);
    static void FeedMousePosition(Vec2 position);
    static void FeedScroll(float delta);
    static void FeedPadButton(int button, bool down);
    static void FeedPadAxis(PadAxis axis, float value);
    // Began adds a finger, Moved moves it, Ended and Canceled lift it (it reads with that phase
    // for one frame).
    static void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void FeedAcceleration(Vec3 acceleration);
    // Lets go of everything held (the window lost focus).
    static void ReleaseAll();
};

}  // namespace eng
