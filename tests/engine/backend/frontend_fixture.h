#pragma once

#include <SDL.h>

#include <memory>
#include <string_view>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/core/entity.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/testing/engine_test.h"

namespace eng::testing {

// A small offscreen window (SDL's offscreen driver) and helpers to build UI and read pixels.
class FrontendTest : public EngineTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Draws one frame and reads it back (without presenting it).
    void Render(int frames = 1);
    // A pixel of the last frame, from the bottom-left corner like the engine's screen points.
    Rgba8 PixelAt(int x, int y) const;
    // How many pixels inside `rect` have every channel at or above `level`.
    int BrightPixelsIn(Rect rect, int level) const;

    // A screen-space canvas with a widget entity at `rect` (pixels from the bottom-left).
    Entity& Canvas();
    Entity& Widget(std::string_view name, Rect rect);

    // Pushes a mouse event the way the window system would (SDL's y runs down).
    static void PushMouse(Uint32 type, Vec2 screen);

    std::unique_ptr<SdlBackend> backend_;
    std::vector<Rgba8> pixels_;
    Entity* canvas_ = nullptr;
};

// The colour of a pixel is within `tolerance` of (r, g, b) on every channel.
::testing::AssertionResult Near(Rgba8 pixel, int r, int g, int b, int tolerance = 6);

}  // namespace eng::testing
