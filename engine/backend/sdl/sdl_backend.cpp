#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#include "engine/backend/sdl/scene_renderer.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/backend/sdl/ui_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/display.h"

namespace eng {

namespace {

double Seconds(uint64_t from, uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowSettings& settings) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->window_ = SdlWindow::Open(settings);
    if (!backend->window_) return nullptr;
    backend->scene_ = SceneRenderer::Create();
    if (!backend->scene_) {
        Log::Error("The renderer cannot start on this OpenGL");
        return nullptr;
    }
    backend->ui_ = UiRenderer::Create();  // says why it cannot start
    if (!backend->ui_) return nullptr;
    backend->input_ = std::make_unique<SdlInput>();
    backend->audio_ = std::make_unique<SdlAudio>();
    // The window the game opens in is its display: resolution settings are fractions of it.
    Screen::SetDisplaySize(backend->window_->Width(), backend->window_->Height());
    backend->screenVersion_ = Screen::Version();  // reported by the window, not asked by the game
    backend->SyncScreen();
    return backend;
}

SdlBackend::~SdlBackend() {
    // GL objects go while the context lives; the window goes last.
    if (inFlight_ != nullptr) glDeleteSync(static_cast<GLsync>(inFlight_));
    ui_.reset();
    scene_.reset();
}

int SdlBackend::Run(int frames, const std::function<void(int)>& beforeFrame) {
    uint64_t last = SDL_GetPerformanceCounter();
    int ran = 0;
    while (ran < frames) {
        if (beforeFrame) beforeFrame(ran);
        const uint64_t now = SDL_GetPerformanceCounter();
        const auto delta = static_cast<float>(Seconds(last, now));
        last = now;
        const bool goOn = Frame(delta);
        Present();
        ++ran;
        if (!goOn) break;
        Pace(now);
    }
    return ran;
}

bool SdlBackend::Frame(float realDelta) {
    PollEvents();
    SyncScreen();
    Engine::Tick(realDelta, this);
    audio_->Update();
    return !closed_ && !Application::QuitRequested();
}

void SdlBackend::Present() {
    window_->Swap();
}

void SdlBackend::PollEvents() {
    const int w = window_->Width(), h = window_->Height();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) closed_ = true;
        input_->Handle(event, w, h);
    }
    input_->EndEvents();
}

void SdlBackend::SyncScreen() {
    // A lower version means the engine was reset: the window is reported again.
    const bool gameAsked = Screen::Version() > screenVersion_;
    const int w = window_->Width(), h = window_->Height();
    if (gameAsked) {
        if (Screen::FullScreen() != window_->FullScreen())
            window_->SetFullScreen(Screen::FullScreen());
        if (!Screen::FullScreen() && (Screen::Width() != w || Screen::Height() != h)) {
            window_->SetSize(Screen::Width(), Screen::Height());
        }
    }
    const int nowW = window_->Width(), nowH = window_->Height();
    if (gameAsked || Screen::Version() < screenVersion_ || Screen::Width() != nowW ||
        Screen::Height() != nowH || Display::Width() != nowW || Display::Height() != nowH) {
        Screen::SetResolution(nowW, nowH, window_->FullScreen());
        Display::SetSize(nowW, nowH);
    }
    screenVersion_ = Screen::Version();

    const int interval = Application::VSyncCount() > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        vsyncActive_ = window_->SetSwapInterval(interval) && interval > 0;
        if (interval > 0 && !vsyncActive_) {
            Log::Info("Vertical sync is not available here; frames are paced by the clock");
        }
        swapInterval_ = interval;
        // Asked for vertical sync without it: hold the display's rate by the clock instead.
        clockPacedRate_ = interval > 0 && !vsyncActive_ ? window_->RefreshRate() : 0;
    }
}

void SdlBackend::DrawFrame() {
    // The game may have asked for another window size during the frame.
    SyncScreen();
    Draw();
}

void SdlBackend::Draw() {
    const uint64_t start = SDL_GetPerformanceCounter();
    const int w = window_->Width(), h = window_->Height();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(w, h, ui_->FontFor3dText());
    ui_->Draw(w, h, scene_->Textures(), input_->Pointer());
    lastDrawSeconds_ = Seconds(start, SDL_GetPerformanceCounter());
    KeepOneFrameInFlight();
}

// A window's swap holds the game to the frames the display can show. Drawing offscreen (SDL's
// offscreen driver: screenshots, the render tests) has no such swap, so a software GL would queue
// every frame's commands and buffers without end, over a megabyte a frame. Waiting for the
// previous frame before going on bounds that queue to one frame everywhere; behind a real swap
// the wait is already over.
void SdlBackend::KeepOneFrameInFlight() {
    constexpr GLuint64 kMostNanoseconds = 1'000'000'000;
    if (inFlight_ != nullptr) {
        const auto previous = static_cast<GLsync>(inFlight_);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kMostNanoseconds);
        glDeleteSync(previous);
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) const {
    return window_->SavePng(file);
}

void SdlBackend::Pace(uint64_t frameStart) const {
    const int fps =
        Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : clockPacedRate_;
    if (vsyncActive_ || fps <= 0) return;
    const double left = 1.0 / fps - Seconds(frameStart, SDL_GetPerformanceCounter());
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace eng
