#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/testing/ui_driver.h"

// The game played headless through its widgets, at 60 frames a second of game time.
namespace bench {

inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kSecond = 60;

template <class F>
bool RunUntil(F condition, int seconds) {
    for (int i = 0; i < seconds * kSecond; ++i) {
        if (condition()) return true;
        eng::Engine::Tick(kFrame);
    }
    return condition();
}

// The scene up, and two frames on it so that its screens have started.
inline bool InScene(const std::string& name, int seconds) {
    if (!RunUntil([&] { return eng::SceneManager::ActiveSceneName() == name; }, seconds))
        return false;
    eng::Engine::Tick(kFrame);
    eng::Engine::Tick(kFrame);
    return true;
}

// Clicks a widget a frame after it shows (a panel may wire its controls as it first shows).
inline bool Press(const std::string& path) {
    if (!RunUntil([&] { return eng::testing::IsShown(path); }, 15)) return false;
    eng::Engine::Tick(kFrame);
    if (!eng::testing::Click(path)) return false;
    eng::Engine::Tick(kFrame);
    return true;
}

}  // namespace bench
