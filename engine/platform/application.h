#pragma once

#include <string>

namespace eng {

enum class RuntimePlatform { Linux, Windows, MacOS, Android, IOS };

// The running program: frame pacing asked of the front end, version, quit request, platform.
class Application {
public:
    // -1 leaves pacing to the platform; other values below 1 are logged and read as -1.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // 0 off, 1..4 wait for that many vertical blanks; clamped into 0..4.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // The build's version ("0.1.0").
    static const std::string& Version();

    // Asks the front end to end the program after this frame.
    static void Quit();
    static bool QuitRequested();

    // What this build runs on; tests may pretend to be another platform.
    static RuntimePlatform Platform();
    static void SetPlatformForTesting(RuntimePlatform platform);
};

}  // namespace eng
