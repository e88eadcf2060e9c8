/*
 * Turns a comma-separated list of key names into steps and replays them by frame number. Feed
 * keeps no position of its own: it works out the step from the frame, so the caller has to pass
 * each frame in turn, counting from 0, before that frame runs.
 */
#include "app/key_script.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/input/input.h"

namespace app {

namespace {

constexpr std::pair<std::string_view, eng::Key> kKeys[] = {
    {"Up", eng::Key::UpArrow},       {"Down", eng::Key::DownArrow}, {"Left", eng::Key::LeftArrow},
    {"Right", eng::Key::RightArrow}, {"Return", eng::Key::Return},  {"Space", eng::Key::Space},
    {"Escape", eng::Key::Escape},    {"Wait", eng::Key::None},
};

}  // namespace

const char* KeyScript::KeyNames() {
    return "Up, Down, Left, Right, Return, Space, Escape, Wait";
}

std::optional<KeyScript> KeyScript::Parse(std::string_view list, std::string& error) {
    KeyScript script;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        // After the last name the list becomes empty and the loop ends, so `Up,` is accepted,
        // while `Up,,Down` yields an empty name and is refused.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [name](const auto& key) { return key.first == name; });
        if (found == std::end(kKeys)) {
            error = "--keys knows " + std::string(KeyNames()) + ", not '" + std::string(name) + "'";
            return std::nullopt;
        }
        script.steps_.push_back(found->second);
    }
    return script;
}

void KeyScript::Feed(int frame) const {
    // Frame 60 is step 1 at 0, a press; frame 61 lets go; frames 62 to 119 feed nothing.
    const int step = frame / kFramesPerStep;
    const int within = frame % kFramesPerStep;
    if (step >= static_cast<int>(steps_.size()) || within > 1) return;
    const eng::Key key = steps_[static_cast<size_t>(step)];
    if (key != eng::Key::None) eng::Input::FeedKey(key, within == 0);
}

}  // namespace app
