#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/app_options.h"
#include "app/data_dir_lock.h"
#include "app/frame_feed.h"
#include "app/key_script.h"
#include "app/online_options.h"
#include "content/scenes/game_scenes.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"
#include "engine/net/net_system.h"
#include "engine/platform/application.h"
#include "engine/platform/game_services.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/pending_writes.h"

namespace {

// One sixtieth of a second matches the 60 frames KeyScript gives a step, which is what makes a key
// last one second of game time.
constexpr float kScreenshotStep = 1.0f / 60.0f;

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// An online peer keeps the real clock (its session runs in real time), headless too.
bool RealClock(const app::AppOptions& options) {
    return options.frames < 0 || options.online.mode != app::OnlineOptions::Mode::None;
}

int RunHeadless(const app::AppOptions& options, app::FrameFeed& feed) {
    eng::HeadlessBackend backend(RealClock(options) ? eng::HeadlessBackend::Clock::Real
                                                    : eng::HeadlessBackend::Clock::Simulated);
    return backend.Run(options.frames >= 0 ? options.frames : 1 << 30, [&feed] {
        feed.BeforeFrame();
        return false;
    });
}

// Fixed steps, so the same command gives the same picture; an online peer's frames are paced on
// the real clock as a window's are, since its session runs in real time.
int TakeScreenshot(eng::SdlBackend& backend, const app::AppOptions& options, app::FrameFeed& feed) {
    const int frames = options.frames > 0 ? options.frames : 1;
    const bool online = options.online.mode != app::OnlineOptions::Mode::None;
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        feed.BeforeFrame();
        if (online)
            std::this_thread::sleep_until(last + std::chrono::duration<float>(kScreenshotStep));
        const auto now = std::chrono::steady_clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        backend.Frame(online ? real : kScreenshotStep);
        if (i + 1 < frames) backend.Present();
    }
    if (!backend.SaveScreenshot(options.screenshot)) return -1;
    eng::Log::Info("Screenshot written to " + options.screenshot.string());
    return frames;
}

// Returns -1 as a failed frame count, not as an exit code; main turns it into 1.
int NoDisplay() {
    std::fprintf(stderr,
                 "ovalteams: no display to open a window on; run it under a virtual display "
                 "(xvfb-run -a scripts/run) or with --headless\n");
    return -1;
}

int RunWindowed(const app::AppOptions& options, app::FrameFeed& feed) {
    // Without a display SDL would quietly fall back to an invisible offscreen window: fine for a
    // screenshot, not for playing (unless a video driver was chosen on purpose).
    if (!HasDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        if (options.screenshot.empty()) return NoDisplay();
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    const auto backend = eng::SdlBackend::Create();
    if (!backend) return -1;  // the window, its GL or its fonts said what is wrong
    if (!options.screenshot.empty()) return TakeScreenshot(*backend, options, feed);
    return backend->Run(options.frames >= 0 ? options.frames : 1 << 30,
                        [&feed](int) { feed.BeforeFrame(); });
}

// One clear line and a failure, for a problem the player can fix before the game starts.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "ovalteams: %s\n", why.c_str());
    return 1;
}

// Gives the names as `A, B, C`, with no comma before the first.
std::string SceneList() {
    std::string list;
    for (const std::string& name : eng::SceneManager::SceneNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    const app::AppOptions options = app::ParseOptions(argc, argv);
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Oval Teams Racing %s\n", eng::Application::Version().c_str());
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "ovalteams: %s\n%s", options.error.c_str(), app::Usage());
        return 2;
    }
    if (const std::string why = app::PrepareDataDir(options.dataDir); !why.empty()) {
        return Refuse("the data folder " + options.dataDir.string() + " cannot be used: " + why);
    }
    // Held until the very end, after the last write of the stores.
    std::string lockError;
    const std::optional<app::DataDirLock> lock = app::DataDirLock::Take(options.dataDir, lockError);
    if (!lock) return Refuse("the data folder " + options.dataDir.string() + " " + lockError);
    if (!options.screenshot.empty()) {
        if (const std::string why = app::CheckScreenshotPath(options.screenshot); !why.empty()) {
            return Refuse("cannot write the screenshot " + options.screenshot.string() + ": " +
                          why);
        }
    }
    std::string keysError;
    const std::optional<app::KeyScript> keys = app::KeyScript::Parse(options.keys, keysError);
    if (!keys) {
        std::fprintf(stderr, "ovalteams: %s\n%s", keysError.c_str(), app::Usage());
        return 2;
    }
    eng::Paths::SetDataDir(options.dataDir);
    app::ApplyOnlineOptions(options.online);
    content::RegisterGameScenes();
    // No phone platform here: the player's profile, achievements and cloud backup are kept in the
    // data folder.
    eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    const std::string scene = app::StartScene(options);
    if (!scene.empty() && !eng::SceneManager::IsRegistered(scene)) {
        return Refuse("there is no scene '" + scene + "'; the scenes are: " + SceneList());
    }
    const bool loaded =
        scene.empty() ? eng::SceneManager::LoadScene(0) : eng::SceneManager::LoadScene(scene);
    if (!loaded) return 1;

    app::FrameFeed feed(*keys, options.online.mode);
    const int ran = options.headless ? RunHeadless(options, feed) : RunWindowed(options, feed);
    // An online session says goodbye while its scene still stands.
    eng::NetSystem::ShutdownAll();
    // A change kept in memory after a failed write gets its last chance (the disk may have room
    // again); one that still cannot be written is an error, and so is the exit.
    const bool saved = eng::PendingWrites::FlushAtExit();
    // The scenes go while the engine's schedulers still exist, not among the static destructors.
    eng::Engine::Reset();
    SDL_Quit();
    if (ran < 0 || !saved) return 1;
    eng::Log::Info("Oval Teams Racing stopped after " + std::to_string(ran) + " frames");
    return 0;
}
