#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The online prototype's part of the command line.
struct OnlineOptions {
    enum class Mode { None, Host, Join };
    Mode mode = Mode::None;
    std::optional<uint16_t> port;  // --online-port; 0 lets the host pick a free one
    std::string bind;              // --online-bind: where a host listens (loopback unless given)
    std::string connect;  // --online-connect: the host a client joins (loopback unless given)
};

// Reads the online option at argv[i], if it is one, and its value (moving `i` past it). False when
// argv[i] is not an online option; `error` says what is wrong with one that is.
bool ParseOnlineOption(int argc, const char* const argv[], int& i, OnlineOptions& online,
                       std::string& error);
// What is wrong with the online options as a whole (they need the online scene), or empty.
std::string CheckOnlineOptions(const OnlineOptions& online, const std::string& scene);
const char* OnlineUsage();

// Where sessions listen and connect, for the run.
void ApplyOnlineOptions(const OnlineOptions& online);

// --online's button: pressed at the first frame the online scene shows it (headless has no
// pointer to press it with).
class OnlineButtonPress {
public:
    explicit OnlineButtonPress(OnlineOptions::Mode mode);
    // Before each frame.
    void Feed();

private:
    std::string label_;  // empty: nothing to press, or pressed
};

}  // namespace app
