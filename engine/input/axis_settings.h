#pragma once

#include <string>

#include "engine/input/key.h"

namespace eng {

// The pad's analogue axes, as the front end reports them (sticks -1..1 with up positive,
// triggers 0..1).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One entry of the input configuration. Several entries may share a name; the axis then reads
// the entry with the largest magnitude, and the button is held while any entry's key is held.
struct AxisSettings {
    enum class Source { Keys, MouseX, MouseY, MouseScroll, Pad };

    std::string name;
    Source source = Source::Keys;
    Key positive = Key::None;
    Key negative = Key::None;
    Key altPositive = Key::None;
    Key altNegative = Key::None;
    // Keys: units per second towards the pressed direction, and back to 0 when released.
    // Mouse: a multiplier of the movement in pixels. Pad: a multiplier of the axis.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    // Keys: pressing the opposite direction jumps to 0 first.
    bool snap = false;
    bool invert = false;
    // Pad: magnitudes below this read 0.
    float deadZone = 0.001f;
    PadAxis padAxis = PadAxis::LeftX;
};

}  // namespace eng
