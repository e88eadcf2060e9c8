/*
 * Keeps the requested resolution, the display size and the device settings in one shared state.
 * Each accepted setter call raises a version counter, which a front end can compare with the
 * number it last saw. An engine reset restores the defaults.
 */
#include "engine/platform/screen.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace {

struct ScreenState {
    int width = 1920;
    int height = 1080;
    int displayWidth = 1920;
    int displayHeight = 1080;
    bool fullScreen = true;
    int sleepTimeout = Screen::kSystemSetting;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    uint64_t version = 0;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    // The version goes back to 0 as well, so it can drop across a reset.
    Engine::AddResetHook([] { State() = ScreenState{}; });
    return true;
}();

// Setters call this before touching the state, so a refused size changes neither the values nor
// the version.
bool CheckSize(int width, int height, const char* what) {
    if (width >= 1 && height >= 1) return true;
    Log::Error(fmt::format("{} {} x {} is not a usable screen size; keeping {} x {}", what, width,
                           height, State().width, State().height));
    return false;
}

}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
bool Screen::FullScreen() {
    return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (!CheckSize(width, height, "Resolution")) return;
    ScreenState& s = State();
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
    // Raised even when the new values equal the old ones.
    ++s.version;
}

int Screen::SleepTimeout() {
    return State().sleepTimeout;
}

void Screen::SetSleepTimeout(int seconds) {
    State().sleepTimeout = seconds;
    ++State().version;
}

ScreenOrientation Screen::Orientation() {
    return State().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    State().orientation = orientation;
    ++State().version;
}

void Screen::SetDisplaySize(int width, int height) {
    if (!CheckSize(width, height, "Display")) return;
    ScreenState& s = State();
    // Replaces a resolution the game asked for: after SetResolution with 1280 x 720, a display of
    // 2560 x 1440 makes both sizes 2560 x 1440.
    s.width = s.displayWidth = width;
    s.height = s.displayHeight = height;
    ++s.version;
}

int Screen::DisplayWidth() {
    return State().displayWidth;
}
int Screen::DisplayHeight() {
    return State().displayHeight;
}

uint64_t Screen::Version() {
    return State().version;
}

}  // namespace eng
