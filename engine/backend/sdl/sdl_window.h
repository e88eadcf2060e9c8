#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/window_settings.h"
#include "engine/math/color.h"

namespace eng {

// An SDL window with an OpenGL 3.3 core context, current on the calling thread.
class SdlWindow {
public:
    // Null, with the reason logged, when there is no display or no GL.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable size in pixels.
    int Width() const;
    int Height() const;

    void SetSize(int width, int height);
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const;
    // 0 off, otherwise wait for a vertical blank per swap; false when the driver refuses.
    bool SetSwapInterval(int interval);
    void Swap();
    // The display's refresh rate in Hz (60 when the system does not say).
    int RefreshRate() const;

    // The back buffer as RGBA rows from the top.
    std::vector<Rgba8> ReadPixels() const;
    bool SavePng(const std::filesystem::path& file) const;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct ContextDeleter {
        void operator()(void* context) const { SDL_GL_DeleteContext(context); }
    };

    SdlWindow() = default;

    // Members die in reverse order, so the context goes before its window.
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<void, ContextDeleter> context_;
};

}  // namespace eng
