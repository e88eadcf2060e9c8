/*
 * Plays a comma-separated list of key names into the engine's input as if typed. Parse turns the
 * text into steps once; Feed, called before each frame, then compares the clock with the planned
 * start of the next step and sends key-down and key-up events. At most one scripted key is down at
 * a time, and down_ remembers which.
 */
#include "app/key_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/input/input.h"

namespace app {

namespace {

// Names match exactly, case included. Wait maps to Key::None, which Feed takes as time passing
// without a press. A new key must also be added to KeyNames and the usage text.
constexpr std::pair<std::string_view, eng::Key> kKeys[] = {
    {"Up", eng::Key::UpArrow},       {"Down", eng::Key::DownArrow}, {"Left", eng::Key::LeftArrow},
    {"Right", eng::Key::RightArrow}, {"Return", eng::Key::Return},  {"Space", eng::Key::Space},
    {"Escape", eng::Key::Escape},    {"Wait", eng::Key::None},
};

// A step starts on the first frame at or past its time; frame clocks carry rounding.
constexpr double kClockSlack = 1e-6;
// Steps as long as a whole day are no script's.
constexpr double kLongestStep = 86400;

// from_chars also reads `inf` and `nan`, and a NaN would slip through both range comparisons,
// hence isfinite.
std::optional<double> Seconds(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0 || value > kLongestStep)
        return std::nullopt;
    return value;
}

}  // namespace

const char* KeyScript::KeyNames() {
    return "Up, Down, Left, Right, Return, Space, Escape, Wait";
}

std::optional<KeyScript> KeyScript::Parse(std::string_view list, std::string& error) {
    KeyScript script;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view step = list.substr(0, comma);
        // A trailing comma leaves an empty list and is accepted, but `Up,,Down` yields an empty
        // name, which matches no key and is refused.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const size_t colon = step.find(':');
        const std::string_view name = step.substr(0, colon);
        const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [name](const auto& key) { return key.first == name; });
        if (found == std::end(kKeys)) {
            error = "--keys knows " + std::string(KeyNames()) + ", not '" + std::string(name) + "'";
            return std::nullopt;
        }
        Step s{found->second, 1, false};
        if (colon != std::string_view::npos) {
            const std::optional<double> seconds = Seconds(step.substr(colon + 1));
            if (!seconds) {
                error = "--keys: '" + std::string(step) +
                        "' needs a number of seconds after the colon, like Up:20";
                return std::nullopt;
            }
            s.seconds = *seconds;
            s.hold = true;
        }
        script.steps_.push_back(s);
    }
    return script;
}

void KeyScript::Release() {
    if (down_ != eng::Key::None) eng::Input::FeedKey(down_, false);
    down_ = eng::Key::None;
}

void KeyScript::Feed(double seconds) {
    // Runs before new steps and apart from them, so the last key of the script is also let go.
    if (down_ != eng::Key::None && (tapped_ || seconds + kClockSlack >= releaseAt_)) Release();
    while (next_ < steps_.size() && seconds + kClockSlack >= nextAt_) {
        const Step& step = steps_[next_++];
        const double start = nextAt_;
        // Counted from the planned start, not from this frame's time, so late frames do not add
        // up. With `Up:20,Return`, Up is held from 0 and Return goes down at 20, even if Up's
        // frame came at 0.3.
        nextAt_ += step.seconds;
        // A key pressed earlier in this same loop, after a long frame, stays down until the next
        // Feed, so the game gets a frame to see it.
        if (step.key == eng::Key::None) continue;
        Release();
        eng::Input::FeedKey(step.key, true);
        down_ = step.key;
        tapped_ = !step.hold;
        releaseAt_ = start + step.seconds;
    }
}

}  // namespace app
