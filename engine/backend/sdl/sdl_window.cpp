/*
 * Owns the SDL window and its OpenGL 3.3 core context, and offers the size, full-screen, swap and
 * screenshot operations the backend needs. Open requests the context's attributes, creates the
 * window and then the context, which the GL calls depend on. Sizes and full-screen state are asked
 * from SDL on every call rather than stored, so changes made by the user or the system show up at
 * once. A screenshot goes from ReadPixels through PNG encoding in memory to the file.
 */
#include "engine/backend/sdl/sdl_window.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"

namespace eng {

namespace {

// Has to run before the window is created: SDL chooses the window's pixel format from the
// double-buffer, depth and stencil values set here.
void RequestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(fmt::format("Cannot start the video system: {}", SDL_GetError()));
        return nullptr;
    }
    RequestCoreContext();
    // No high-DPI drawable: pointer events then come in the same pixels the renderer draws.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop full screen keeps the display's current mode, so the drawable takes the desktop's
    // size and not the one in the settings.
    if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    // Sizes of zero or less are raised to 1, here and in SetSize.
    window->window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, std::max(1, settings.width),
                                           std::max(1, settings.height), flags));
    if (!window->window_) {
        Log::Error(fmt::format("Cannot open a window: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    window->context_.reset(SDL_GL_CreateContext(window->window_.get()));
    if (!window->context_) {
        Log::Error(fmt::format("Cannot create an OpenGL 3.3 context: {}", SDL_GetError()));
        window->window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The strings can be read because creating the context also made it current on this thread.
    Log::Info(fmt::format("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return window;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was created for, and the video system after both.
    context_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Counted in drawable pixels, the unit the viewport and ReadPixels use.
int SdlWindow::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return w;
}

int SdlWindow::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return h;
}

void SdlWindow::SetSize(int width, int height) {
    SDL_SetWindowSize(window_.get(), std::max(1, width), std::max(1, height));
}

void SdlWindow::SetFullScreen(bool fullScreen) {
    SDL_SetWindowFullscreen(window_.get(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::FullScreen() const {
    // SDL's desktop flag includes the bit of ordinary full screen, so testing for a non-zero
    // result recognises both kinds.
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// False means the driver refused the interval; SyncScreen then paces frames by the clock at
// RefreshRate.
bool SdlWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0) == 0;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        // An unknown rate must not come back as 0, which Pace takes as no limit at all.
        return 60;
    }
    return mode.refresh_rate;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_.get());
}

// Reads the back buffer, so it has to be called after drawing and before Swap, whose effect on
// that buffer's content is undefined.
std::vector<Rgba8> SdlWindow::ReadPixels() const {
    const int w = Width(), h = Height();
    std::vector<Rgba8> bottomUp(static_cast<size_t>(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL writes four bytes per pixel straight into the vector, so Rgba8 must stay exactly four
    // bytes in the order r, g, b, a.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba8> topDown(bottomUp.size());
    for (int y = 0; y < h; ++y) {
        // GL's first row is the bottom one, a picture's is the top: with h = 3, row 0 is copied
        // from row 2, row 1 from itself and row 2 from row 0.
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w, w,
                    topDown.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    return topDown;
}

bool SdlWindow::SavePng(const std::filesystem::path& file) const {
    std::vector<Rgba8> pixels = ReadPixels();
    // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
    for (Rgba8& p : pixels)
        p.a = 255;
    const int w = Width(), h = Height();
    // Encoded in memory and written by the stores' writer, which checks every step (the PNG
    // writer's own file output would report a full disk as success).
    std::string png;
    // The encoder may hand over its output in several pieces, so each is appended. The string
    // travels through the void pointer because a lambda with captures could not be passed as a C
    // callback.
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
    };
    // The encoder returns 0 on failure, and then no file is touched. Otherwise the writer's own
    // message is kept, with an empty one meaning success. The last argument is the row length in
    // bytes, four per pixel.
    std::string error = stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4) == 0
                            ? "the picture could not be encoded"
                            : WriteFileInPlace(file, png);
    if (!error.empty()) {
        Log::Error(fmt::format("Cannot write the screenshot '{}': {}", file.string(), error));
        return false;
    }
    return true;
}

}  // namespace eng
