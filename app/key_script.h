#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace app {

// Keys pressed one after another while the frames of a screenshot run, one a second, as a player
// at the keyboard would: "Return,Down,Return" walks a menu. "Wait" presses nothing for a second.
class KeyScript {
public:
    static constexpr int kFramesPerStep = 60;

    // Null with `error` set when a name is not one of the keys.
    static std::optional<KeyScript> Parse(std::string_view list, std::string& error);
    static const char* KeyNames();

    // Presses the step's key at its first frame and lets go at the next.
    void Feed(int frame) const;
    bool Empty() const { return steps_.empty(); }

private:
    std::vector<eng::Key> steps_;  // Key::None waits
};

}  // namespace app
