#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace app {

// Keys pressed one after another, as a player at the keyboard would: "Return,Down,Return" walks a
// menu, a key a second. A step "Up:20" holds Up for 20 s; "Wait" presses nothing for a second,
// "Wait:5" for five.
class KeyScript {
public:
    // Null with `error` set when a name is not one of the keys or a time is not a number of
    // seconds.
    static std::optional<KeyScript> Parse(std::string_view list, std::string& error);
    static const char* KeyNames();

    // Called before each frame with the seconds since the first one: a step's key goes down at
    // the step's start and up at the next frame, or, held, once its seconds have passed.
    void Feed(double seconds);
    bool Empty() const { return steps_.empty(); }

private:
    struct Step {
        eng::Key key = eng::Key::None;  // None waits
        double seconds = 1;
        bool hold = false;
    };

    void Release();

    std::vector<Step> steps_;
    size_t next_ = 0;
    double nextAt_ = 0;
    eng::Key down_ = eng::Key::None;
    bool tapped_ = false;
    double releaseAt_ = 0;
};

}  // namespace app
