#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace eng {

// Where the user's data lives (preferences, save file, local platform services).
class Paths {
public:
    // $XDG_DATA_HOME/<app>, falling back to ~/.local/share/<app>.
    static std::filesystem::path DefaultDataDir(std::string_view app);
    static void SetDataDir(const std::filesystem::path& dir);
    // The folder set last; created on first use.
    static const std::filesystem::path& DataDir();
    // Counts the calls of SetDataDir, so a reader can tell cheaply whether the folder may have
    // changed since it last looked.
    static uint64_t DataDirSettings();
};

}  // namespace eng
