#pragma once

#include <cstdint>

namespace eng {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

// The output surface as the game sees it. The front end reports the display's size with
// SetDisplaySize and applies what the game asks for (watch Version() to notice a change).
class Screen {
public:
    // Seconds without input before the device dims; kNeverSleep keeps it awake.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int Width();
    static int Height();
    static bool FullScreen();
    // Sizes below 1 pixel are refused with a logged error.
    static void SetResolution(int width, int height, bool fullScreen);
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);

    // For the front end: the display's real size (also the size before any SetResolution).
    static void SetDisplaySize(int width, int height);
    // The display's size as last reported, whatever resolution the game has asked for since.
    static int DisplayWidth();
    static int DisplayHeight();
    // Changes whenever anything above changes.
    static uint64_t Version();
};

}  // namespace eng
