#pragma once

#include <string>

namespace eng {

// The window the windowed front end opens.
struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool resizable = true;
    std::string title = "Oval Teams Racing";
};

}  // namespace eng
