/*
 * Handles the --online options from text to effect. ParseOnlineOption fills an OnlineOptions one
 * argument at a time, CheckOnlineOptions judges the combination once all are read, and
 * ApplyOnlineOptions copies the given values into the default session address, which main does
 * before it loads a scene. During the run, OnlineButtonPress waits for the Host or Join button to
 * appear and presses it once.
 */
#include "app/online_options.h"

#include <charconv>
#include <string_view>

#include "content/online/online_scene.h"
#include "engine/net/session_address.h"
#include "engine/ui/debug_gui.h"
#include "game/online/basic_spawner.h"

namespace app {

namespace {

bool ParsePort(std::string_view value, uint16_t& port) {
    unsigned parsed = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The range is checked before narrowing, because 70000 would otherwise wrap to port 4464. On
    // failure `port` is left as it was.
    if (ec != std::errc{} || end != value.data() + value.size() || parsed > 65535) return false;
    port = static_cast<uint16_t>(parsed);
    return true;
}

}  // namespace

const char* OnlineUsage() {
    return "online prototype (two copies of the game, each with its own --data-dir):\n"
           "  --online host|join     start in the online scene and press Host or Join\n"
           "  --online-port N        the session's port (default 27777; 0: a host picks a\n"
           "                         free one and says which)\n"
           "  --online-bind ADDR     where a host listens (default 127.0.0.1, this machine)\n"
           "  --online-connect ADDR  the host a client joins (default 127.0.0.1)\n";
}

// True means the argument was an online option, not that it was good; the caller tells by `error`.
// On success `i` rests on the value, and the caller's own loop step moves past it.
bool ParseOnlineOption(int argc, const char* const argv[], int& i, OnlineOptions& online,
                       std::string& error) {
    const std::string_view arg = argv[i];
    if (arg != "--online" && arg != "--online-port" && arg != "--online-bind" &&
        arg != "--online-connect")
        return false;
    if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return true;
    }
    const std::string_view value = argv[++i];
    if (arg == "--online") {
        if (value == "host") {
            online.mode = OnlineOptions::Mode::Host;
        } else if (value == "join") {
            online.mode = OnlineOptions::Mode::Join;
        } else {
            error = "--online is host or join, not '" + std::string(value) + "'";
        }
    } else if (arg == "--online-port") {
        uint16_t port = 0;
        if (ParsePort(value, port)) {
            // Stored as an optional so that an explicit 0 stays distinct from no --online-port at
            // all.
            online.port = port;
        } else {
            error = "--online-port needs a port number from 0 to 65535, not '" +
                    std::string(value) + "'";
        }
    } else if (value.empty()) {
        // An empty address is refused because an empty string in OnlineOptions means the option
        // was not given, and the default would be used without a word.
        error = std::string(arg) + " needs an address";
    } else if (arg == "--online-bind") {
        online.bind = value;
    } else {
        online.connect = value;
    }
    return true;
}

std::string CheckOnlineOptions(const OnlineOptions& online, const std::string& scene) {
    // Tests whether a port was given, not its value, so `--online-port 0` without --online is also
    // reported.
    const bool extras = online.port || !online.bind.empty() || !online.connect.empty();
    if (online.mode == OnlineOptions::Mode::None) {
        return extras ? "--online-port, --online-bind and --online-connect go with --online" : "";
    }
    if (!scene.empty() && scene != content::kOnlineScene)
        return "--online plays in the online scene, not in '" + scene + "'";
    return {};
}

void ApplyOnlineOptions(const OnlineOptions& online) {
    eng::SessionAddress& address = eng::SessionAddress::Default();
    // Only what was given is replaced; the other fields keep the defaults that the address object
    // already holds.
    if (online.port) address.port = *online.port;
    if (!online.bind.empty()) address.bind = online.bind;
    if (!online.connect.empty()) address.connect = online.connect;
}

OnlineButtonPress::OnlineButtonPress(OnlineOptions::Mode mode) {
    if (mode == OnlineOptions::Mode::Host) label_ = BasicSpawner::kHostButton;
    if (mode == OnlineOptions::Mode::Join) label_ = BasicSpawner::kJoinButton;
}

// The button may not exist in the first frames, so the search is repeated each frame until the
// label turns up. Clearing the label afterwards makes later calls return at once, so the press
// happens a single time.
void OnlineButtonPress::Feed() {
    if (label_.empty()) return;
    for (const eng::DebugButton& button : eng::DebugGui::Buttons()) {
        if (button.label == label_) {
            eng::DebugGui::Press(label_);
            label_.clear();
            return;
        }
    }
}

}  // namespace app
