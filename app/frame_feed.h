#pragma once

#include <utility>

#include "app/key_script.h"
#include "app/online_options.h"
#include "engine/core/time.h"

namespace app {

// What the command line does before each frame: the key script's keys, on the game's real clock,
// and --online's button.
class FrameFeed {
public:
    FrameFeed(KeyScript keys, OnlineOptions::Mode online)
        : keys_(std::move(keys)), press_(online) {}

    void BeforeFrame() {
        keys_.Feed(eng::Time::RealtimeSinceStartup());
        press_.Feed();
    }

private:
    KeyScript keys_;
    OnlineButtonPress press_;
};

}  // namespace app
