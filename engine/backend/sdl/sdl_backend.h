#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/backend/sdl/window_settings.h"
#include "engine/core/engine.h"

// Without SDL, GL or Dear ImGui: what includes this header (the game, tests, benchmarks) reaches
// the window and the renderers through sdl_window.h and scene_renderer.h when it needs them.
namespace eng {

class SceneRenderer;
class SdlAudio;
class SdlInput;
class SdlWindow;
class UiRenderer;

// The windowed front end: one frame is events → input model and UI pointer → Engine::Tick, which
// has the 3-D view and the UI drawn at its render step → sound queued → swap. The screen,
// frame-rate and vertical-sync models are applied to the window, and the application's quit request
// or a closed window ends the loop.
class SdlBackend : private FrameDrawer {
public:
    // Null, with the reason logged, when no window with OpenGL 3.3 can be opened.
    static std::unique_ptr<SdlBackend> Create(const WindowSettings& settings = {});
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Runs frames on the real clock until the game quits, the window closes or `frames` ran;
    // `beforeFrame` (when given) is called with the frame's number before each. Returns the
    // frames run.
    int Run(int frames, const std::function<void(int)>& beforeFrame = {});
    // One frame without presenting it: afterwards the back buffer holds it (for screenshots).
    // False once the window was closed or the game asked to quit.
    bool Frame(float realDelta);
    void Present();
    bool SaveScreenshot(const std::filesystem::path& file) const;

    SdlWindow& Window() { return *window_; }
    SceneRenderer& Scene() { return *scene_; }
    // CPU seconds the last frame spent in our drawing code (3-D and UI), without the GPU's wait.
    double LastDrawSeconds() const { return lastDrawSeconds_; }

private:
    SdlBackend() = default;
    void DrawFrame() override;
    void PollEvents();
    void SyncScreen();
    void Draw();
    // Holds the frame to the game's target rate, or to the display's when vertical sync was asked
    // for but is not available; vertical sync itself waits in the swap.
    void Pace(uint64_t frameStart) const;
    void KeepOneFrameInFlight();

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    bool closed_ = false;
    uint64_t screenVersion_ = 0;
    int swapInterval_ = -1;
    bool vsyncActive_ = false;
    int clockPacedRate_ = 0;
    double lastDrawSeconds_ = 0;
    void* inFlight_ = nullptr;  // the GLsync fence of the frame drawn last
};

}  // namespace eng
