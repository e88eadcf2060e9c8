/*
 * Gives tests a real SDL window without a display, and helpers to feed it mouse events and read
 * its pixels. A test builds widgets on a shared canvas, pushes events into SDL's queue and calls
 * Render, which handles them and stores the picture in pixels_. The pixel helpers read that stored
 * picture, so Render has to come first. Coordinates run from the bottom-left corner, and the
 * helpers turn y over where SDL or the pixel rows run down.
 */
#include "tests/engine/backend/frontend_fixture.h"

#include <cstdlib>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng::testing {

namespace {

// Offscreen GL needs no display and the dummy device no sound card; a caller's choice wins. An
// offscreen window never has the focus, so pads are heard without it.
[[maybe_unused]] const bool kDrivers = [] {
    // The last argument 0 keeps a value that is already set. The variables must be in place before
    // SDL starts its subsystems, hence the setting during static initialization.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0);
    return true;
}();

}  // namespace

void FrontendTest::SetUp() {
    EngineTest::SetUp();
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.resizable = false;
    backend_ = SdlBackend::Create(settings);
    // A fatal failure here makes GoogleTest skip the test body, so tests can use backend_ without
    // checking it.
    ASSERT_TRUE(backend_) << "no offscreen GL window (SDL_VIDEODRIVER=offscreen)";
}

void FrontendTest::TearDown() {
    // The backend goes before the engine state it was created on top of, in the reverse order of
    // SetUp.
    backend_.reset();
    EngineTest::TearDown();
}

void FrontendTest::Render(int frames) {
    for (int i = 0; i < frames; ++i) {
        backend_->Frame(kFrame);
        // Presents the frames before the last one; the last must first be read back. Render(3)
        // presents twice here and once at the end.
        if (i + 1 < frames) backend_->Present();
    }
    // Read before the swap, since the back buffer's contents are not defined after it.
    pixels_ = backend_->Window().ReadPixels();
    backend_->Present();
}

Rgba8 FrontendTest::PixelAt(int x, int y) const {
    const int w = backend_->Window().Width();
    const int h = backend_->Window().Height();
    // Rows are stored from the top, so y = 0 is the last one: in a 320 by 240 window (0, 0) is
    // index 239 * 320 = 76480. x and y must lie inside the window.
    return pixels_[static_cast<size_t>((h - 1 - y) * w + x)];
}

int FrontendTest::BrightPixelsIn(Rect rect, int level) const {
    int count = 0;
    // The far edges are excluded: a rect from x = 10 with width 100 covers columns 10 to 109.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.YMax()); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.XMax()); ++x) {
            const Rgba8 p = PixelAt(x, y);
            if (p.r >= level && p.g >= level && p.b >= level) ++count;
        }
    }
    return count;
}

Entity& FrontendTest::Canvas() {
    // Made on first use and then shared, so the widgets of one test lie on the same canvas.
    if (canvas_ == nullptr) {
        canvas_ = &Entity::Create("Canvas");
        canvas_->AddComponent<eng::Canvas>();
    }
    return *canvas_;
}

Entity& FrontendTest::Widget(std::string_view name, Rect rect) {
    Entity& widget = Entity::Create(std::string(name), Canvas().GetTransform());
    auto& layout = widget.AddComponent<RectTransform>();
    layout.Set({0, 0}, {0, 0}, {0, 0}, rect.Position(), rect.Size());
    return widget;
}

void FrontendTest::PushMouse(Uint32 type, Vec2 screen) {
    SDL_Event event{};
    event.type = type;
    const int x = static_cast<int>(screen.x);
    // Turns y over against the starting height, so a point at y = 40 is sent as 200. This fits
    // only while the window keeps that height.
    const int y = kHeight - static_cast<int>(screen.y);
    // SDL_Event is a union: motion and button events keep their coordinates in different members,
    // so the type decides which is filled.
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL copies the event into its queue; it takes effect when the next Render handles it.
    SDL_PushEvent(&event);
}

::testing::AssertionResult Near(Rgba8 pixel, int r, int g, int b, int tolerance) {
    // The limit is inclusive: with a tolerance of 6, a wanted 100 accepts 94 to 106.
    if (std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance &&
        std::abs(pixel.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b}
           << ") is not near (" << r << ", " << g << ", " << b << ")";
}

}  // namespace eng::testing
