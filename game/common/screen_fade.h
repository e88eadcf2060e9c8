#pragma once

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
}

// Fades of a full-screen overlay image, shared by the scenes that cover and uncover themselves.
// Only the overlay's alpha changes (its colour is kept), by frame time x speed each frame of
// scaled time; a speed of 0 or less jumps to the end at once. Each ends early, quietly, once the
// overlay is gone.
namespace Vrek::ScreenFade {

// Covered to clear: the overlay is set opaque, then its alpha falls to 0. Only from a clear
// overlay: one still partly shown keeps its alpha and nothing happens.
eng::Routine Out(eng::Handle<eng::Image> overlay, float speed);
// Clear to covered: alpha from 0 up to 1, then held at 1.
eng::Routine In(eng::Handle<eng::Image> overlay, float speed);
// From the overlay's alpha up to 1 (set exactly), then down to 0.
eng::Routine InOut(eng::Handle<eng::Image> overlay, float speed);

}  // namespace Vrek::ScreenFade
