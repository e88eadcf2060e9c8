#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/math/rect.h"

namespace eng {

struct DebugButton {
    Rect rect;  // pixels from the top-left corner of the screen, y down
    std::string label;
};

// Immediate-mode debug buttons. A component calls Button from its Update each frame it wants the
// button shown; the call returns true in the frame after the button was pressed. The front end
// draws Buttons() after the frame and calls Press for the one clicked; tests call Press directly.
// A press applies to the next frame only: when no button of that label is asked for then, it is
// dropped.
class DebugGui {
public:
    static bool Button(Rect rect, std::string_view label);
    static void Press(std::string_view label);
    // The buttons asked for in the current frame.
    static std::span<const DebugButton> Buttons();
};

}  // namespace eng
