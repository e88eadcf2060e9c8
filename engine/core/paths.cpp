/*
 * Keeps one data folder for the whole process, starting from a per-user default, and makes sure it
 * exists on disk each time it is asked for.
 */
#include "engine/core/paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace {

std::filesystem::path& Current() {
    static std::filesystem::path dir = Paths::DefaultDataDir("ovalteams");
    return dir;
}

uint64_t settings = 0;

}  // namespace

std::filesystem::path Paths::DefaultDataDir(std::string_view app) {
    // An empty variable counts as unset and falls through to HOME; with neither set, the folder
    // goes under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / app;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / app;
    }
    return std::filesystem::current_path() / app;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    Current() = dir;
    ++settings;
}

uint64_t Paths::DataDirSettings() {
    return settings;
}

const std::filesystem::path& Paths::DataDir() {
    const std::filesystem::path& dir = Current();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged: the caller still gets the path.
    if (ec) Log::Error("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir;
}

}  // namespace eng
