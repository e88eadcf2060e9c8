/*
 * Turns the command line into one AppOptions value and tests the paths it names before the game
 * relies on them. ParseOptions walks the arguments, hands those it does not know to
 * ParseOnlineOption, and leaves the first problem as text in the error field. PrepareDataDir and
 * CheckScreenshotPath likewise return an empty string to go on or the reason to stop; both find
 * out by really opening a file.
 */
#include "app/app_options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "content/online/online_scene.h"
#include "engine/core/paths.h"

namespace app {

namespace {

const char* MainUsage() {
    return "usage: ovalteams [--data-dir DIR] [--headless] [--frames N] [--screenshot FILE]\n"
           "                 [--scene NAME] [--keys LIST] [--help] [--version]\n"
           "                 [--online host|join] [--online-port N] [--online-bind ADDR]\n"
           "                 [--online-connect ADDR]\n"
           "  --data-dir DIR     where settings and progress are kept\n"
           "                     (default $XDG_DATA_HOME/ovalteams or ~/.local/share/ovalteams)\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  render N frames (default 1) and write the last one as a PNG\n"
           "  --scene NAME       start in that scene (OvalShowcase: the track with the grid;\n"
           "                     Oval, OvalSunset, OvalNight, Speedway...: a race)\n"
           "  --keys LIST        press these keys one a second, like a player at the\n"
           "                     keyboard (Up,Down,Left,Right,Return,Space,Escape; Wait\n"
           "                     presses nothing); KEY:S holds a key for S seconds\n"
           "  --help             show this and stop\n"
           "  --version          show the game's version and stop\n";
}

}  // namespace

const char* Usage() {
    static const std::string usage = std::string(MainUsage()) + OnlineUsage();
    return usage.c_str();
}

// The first bad argument ends the reading, and so does --help or --version: `--help --bogus` shows
// the help, while `--bogus --help` is an error. When an option is repeated, the later value wins.
AppOptions ParseOptions(int argc, const char* const argv[]) {
    AppOptions options;
    options.dataDir = eng::Paths::DefaultDataDir("ovalteams");
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The value is whatever comes next, even if it looks like an option: `--scene --headless`
        // asks for a scene called --headless.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        } else if (arg == "--version") {
            options.version = true;
            return options;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data-dir" && hasValue) {
            options.dataDir = argv[++i];
            if (options.dataDir.empty()) {
                // An empty name would put the player's data in whatever folder the game started in.
                options.error = "--data-dir needs a folder name";
                return options;
            }
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshot = argv[++i];
        } else if (arg == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (arg == "--keys" && hasValue) {
            options.keys = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            const std::string_view value = argv[++i];
            int frames = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), frames);
            // The whole value must be used up: from `12x` from_chars reads 12 but stops at the x,
            // so it is refused. Refusing negatives keeps -1 as the mark that --frames was not
            // given.
            if (ec != std::errc{} || end != value.data() + value.size() || frames < 0) {
                options.error =
                    "--frames needs a whole number of frames, not '" + std::string(value) + "'";
                return options;
            }
            options.frames = frames;
        } else if (ParseOnlineOption(argc, argv, i, options.online, options.error)) {
            // ParseOnlineOption returns true for an online option even when its value is bad, so
            // the error text has to be checked here before going on.
            if (!options.error.empty()) return options;
        } else {
            // A known option that stands last without its value also ends up here, since its
            // branch asks for hasValue.
            options.error = "unknown or incomplete option '" + std::string(arg) + "'";
            return options;
        }
    }
    // Checked after the loop so that the order of the options does not matter. With --screenshot
    // alone, frames is still -1 and passes; only an explicit 0 is refused.
    if (!options.screenshot.empty() && options.headless) {
        options.error = "--screenshot needs the window; it cannot be used with --headless";
    } else if (!options.screenshot.empty() && options.frames == 0) {
        options.error = "--screenshot needs at least one frame";
    } else {
        options.error = CheckOnlineOptions(options.online, options.scene);
    }
    return options;
}

// With --online, CheckOnlineOptions has already limited a given scene to the online one, so
// returning it unchanged is right in both modes. An empty result makes main load scene 0.
std::string StartScene(const AppOptions& options) {
    if (!options.scene.empty() || options.online.mode == OnlineOptions::Mode::None)
        return options.scene;
    return std::string(content::kOnlineScene);
}

std::string PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create it: " + ec.message();
    if (!std::filesystem::is_directory(dir, ec)) return "it is not a folder";
    // Settings and progress are written there as the game goes: find out now, not at the first
    // save. A file of our own, made and removed, tells without touching the player's files.
    const std::filesystem::path probe = dir / (".write-check-" + std::to_string(getpid()));
    // O_EXCL makes the open fail rather than touch a file that already has this name. The process
    // id keeps two copies starting together apart, as main runs this check before it takes the
    // folder's lock.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return std::string("cannot write in it: ") + std::strerror(errno);
    ::close(fd);
    std::filesystem::remove(probe, ec);
    return {};
}

std::string CheckScreenshotPath(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) return "it is a folder";
    // A device would swallow the picture and a pipe would wait for a reader: only a file is one.
    const bool existed = std::filesystem::exists(status);
    if (existed && !std::filesystem::is_regular_file(status)) return "it is not a regular file";
    // There is no O_TRUNC, so an earlier picture keeps its contents if the run stops before a new
    // one is saved. O_NONBLOCK keeps the open from waiting should the name have become a pipe
    // since the status call.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) std::filesystem::remove(file, ec);
    return {};
}

}  // namespace app
