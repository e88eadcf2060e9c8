#pragma once

#include <SDL.h>

#include "engine/input/axis_settings.h"
#include "engine/input/key.h"

namespace eng {

// SDL's keys, controller buttons and axes in the engine's terms; Key::None / PadAxis::Count for
// what the engine does not know.
Key KeyFromSdl(SDL_Keycode key);
// Controller buttons as pad buttons 0..19 (A, B, X, Y, back, guide, start, sticks, shoulders,
// d-pad, misc, paddles, touchpad): -1 for none.
int PadButtonFromSdl(Uint8 button);
PadAxis PadAxisFromSdl(Uint8 axis);

}  // namespace eng
