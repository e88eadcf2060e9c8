#pragma once

#include "engine/core/handle.h"
#include "engine/math/vec2.h"
#include "engine/ui/selectable.h"

namespace eng {

// Where the window's pointer is and which widget it holds pressed, for hover and press looks.
struct PointerState {
    bool inWindow = false;
    Vec2 position;  // screen pixels from the bottom-left corner
    Handle<Selectable> pressed;
};

}  // namespace eng
