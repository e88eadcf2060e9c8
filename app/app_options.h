#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/online_options.h"

namespace app {

struct AppOptions {
    std::filesystem::path dataDir;
    bool headless = false;
    int frames = -1;                   // -1 runs until the game quits
    std::filesystem::path screenshot;  // empty: none
    std::string scene;                 // empty: the first scene of the build
    std::string keys;                  // pressed as the frames run (see KeyScript)
    OnlineOptions online;
    bool help = false;     // --help: print the usage and stop
    bool version = false;  // --version: print the version and stop
    std::string error;     // set when the command line could not be read
};

// Reads the command line: --data-dir DIR, --headless, --frames N, --screenshot FILE, --scene NAME,
// --keys LIST, --help, --version, and the online options (online_options.h).
AppOptions ParseOptions(int argc, const char* const argv[]);
const char* Usage();
// The scene to start in: --scene's, the online scene with --online, else none (the first scene of
// the build).
std::string StartScene(const AppOptions& options);

// Makes the data folder and checks that files can be written in it. Empty when it can be used,
// else why not.
std::string PrepareDataDir(const std::filesystem::path& dir);
// Checks, before any frame is drawn, that the screenshot can be written there (without leaving a
// file behind): a regular file or a new name in a folder that takes it. Empty when it can, else
// why not.
std::string CheckScreenshotPath(const std::filesystem::path& file);

}  // namespace app
