#pragma once

#include <string_view>

#include "engine/input/key.h"

namespace eng {

// The touch-controls layer: virtual axes and buttons that on-screen controls register by name
// and drive. A registered name answers from its virtual value; any other name falls through to
// the devices (Input), so game code reads everything here. On-screen controls that help the keys
// and pads rather than replace them set an offset on a device axis instead. Rig switches turn
// control schemes on: "Tilt" adds the device's tilt to "Horizontal".
class VirtualInput {
public:
    static constexpr std::string_view kTiltRig = "Tilt";

    // Registering a name twice is harmless.
    static void RegisterAxis(std::string_view name);
    static void UnregisterAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    // The value shows at once; an unregistered name logs an error and is ignored.
    static void SetAxis(std::string_view name, float value);

    // Adds `value` to what the devices read on `name` (a name that is not a registered virtual
    // axis), the sum held to -1..1, so keys and pads go on working beside the control that sets
    // it. One offset per name; 0 removes it.
    static void SetAxisOffset(std::string_view name, float value);
    static float AxisOffset(std::string_view name);

    static void RegisterButton(std::string_view name);
    static void UnregisterButton(std::string_view name);
    static bool ButtonExists(std::string_view name);
    // Press and release show from the next frame, like device input.
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    static void SetRigActive(std::string_view rig, bool active);
    static bool IsRigActive(std::string_view rig);
    // The tilt, in degrees left or right of upright, that steers fully (25 unless set).
    static void SetFullTiltAngle(float degrees);
    // The steering the device's tilt gives now, -1..1.
    static float TiltSteer();
};

}  // namespace eng
