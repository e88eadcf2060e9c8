/*
 * Holds the drawing surface's size and a change counter in one static state, built on first use,
 * when it also registers its engine reset hook. The size changes through SetSize or that hook, and
 * both raise the counter.
 */
#include "engine/render/display.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace {

struct DisplayState {
    int width = Display::kDefaultWidth;
    int height = Display::kDefaultHeight;
    uint64_t version = 1;

    DisplayState() {
        Engine::AddResetHook([this] {
            width = Display::kDefaultWidth;
            height = Display::kDefaultHeight;
            // Counts on rather than going back to 1, so a version remembered from before the reset
            // does not match again.
            ++version;
        });
    }
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

}  // namespace

int Display::Width() {
    return State().width;
}
int Display::Height() {
    return State().height;
}
Vec2 Display::Size() {
    return {static_cast<float>(State().width), static_cast<float>(State().height)};
}
uint64_t Display::Version() {
    return State().version;
}

void Display::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error(fmt::format("Display: refused size {} x {}; keeping {} x {}", width, height,
                               State().width, State().height));
        return;
    }
    DisplayState& s = State();
    // An equal size leaves the version alone, so cached layouts stay valid.
    if (s.width == width && s.height == height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

}  // namespace eng
