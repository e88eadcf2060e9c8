#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    std::filesystem::path dataDir;
    bool headless = false;
    int frames = -1;                   // -1 runs until the game quits
    std::filesystem::path screenshot;  // empty: none
    std::string scene;                 // empty: the first scene of the build
    std::string keys;                  // pressed one a second while a screenshot's frames run
    std::string error;                 // set when the command line could not be read
};

// Reads the command line: --data-dir DIR, --headless, --frames N, --screenshot FILE, --scene NAME,
// --keys LIST.
AppOptions ParseOptions(int argc, const char* const argv[]);
const char* Usage();

}  // namespace app
