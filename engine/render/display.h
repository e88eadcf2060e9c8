#pragma once

#include <cstdint>

#include "engine/math/vec2.h"

namespace eng {

// The size in pixels of the surface the front end draws into (the window, or the headless screen).
// Cameras take their aspect and pixel rects from it and canvases lay out against it. The front end
// (or a test) sets it; it returns to the default on every engine reset.
class Display {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int Width();
    static int Height();
    static Vec2 Size();
    // Sizes below one pixel are refused with a logged error.
    static void SetSize(int width, int height);
    // Changes whenever the size changes, so cached layouts can tell they are stale.
    static uint64_t Version();
};

}  // namespace eng
