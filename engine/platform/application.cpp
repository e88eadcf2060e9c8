/*
 * Keeps the frame pacing, quit flag and platform in one process-wide struct that the static
 * Application methods read and write. Nothing is paced or ended here; the values wait for a caller
 * to read them. An engine reset puts the whole struct back to its defaults.
 */
#include "engine/platform/application.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"

#ifndef OVT_VERSION
#error "OVT_VERSION is set by the build"
#endif

namespace eng {
namespace {

constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::MacOS;
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#else
    return RuntimePlatform::Linux;
#endif
}

struct ApplicationState {
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool quitRequested = false;
    RuntimePlatform platform = BuildPlatform();
};

// Built on first use, so it is ready even for calls made during static initialisation.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

// The initialiser exists for its side effect of adding the hook; the reset also undoes
// SetPlatformForTesting().
[[maybe_unused]] const bool kResetHookAdded = [] {
    Engine::AddResetHook([] { State() = ApplicationState{}; });
    return true;
}();

}  // namespace

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
    // 0 and -5 both end as -1 with a warning, while -1 itself passes silently.
    if (fps < 1 && fps != -1) {
        Log::Warning(
            fmt::format("Target frame rate {} is not usable; pacing is left to the platform", fps));
        fps = -1;
    }
    State().targetFrameRate = fps;
}

int Application::VSyncCount() {
    return State().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    State().vSyncCount = Mathf::Clamp(count, 0, 4);
}

const std::string& Application::Version() {
    static const std::string version = OVT_VERSION;
    return version;
}

void Application::Quit() {
    Log::Info("Application quit requested");
    State().quitRequested = true;
}

bool Application::QuitRequested() {
    return State().quitRequested;
}

RuntimePlatform Application::Platform() {
    return State().platform;
}
void Application::SetPlatformForTesting(RuntimePlatform platform) {
    State().platform = platform;
}

}  // namespace eng
