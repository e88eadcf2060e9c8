#pragma once

#include <string>

#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"

namespace content::testing {

// The game played through its widgets, as a player would.
class PlayedGameTest : public eng::testing::EngineTest {
protected:
    static constexpr int kSecond = 60;

    // The name is copied: the menu that may hold it goes with its scene.
    bool InScene(std::string name, int seconds) {
        return RunUntil([&name] { return eng::SceneManager::ActiveSceneName() == name; },
                        seconds * kSecond);
    }

    // Clicks a widget and lets a frame pass.
    bool ClickAndWait(const std::string& path) {
        const bool clicked = eng::testing::Click(path);
        RunFrames(1);
        return clicked;
    }

    // Waits for a widget (of the race's screens) to be shown, then clicks it.
    bool ClickWhenShown(const std::string& path) {
        if (!RunUntil([&] { return eng::testing::IsShown(path); }, 15 * kSecond)) return false;
        return ClickAndWait(path);
    }

    // From build index 0 to the main menu, up and started.
    bool Boot() {
        eng::SceneManager::LoadScene(0);
        if (!InScene("MainMenu25", 20)) return false;
        RunFrames(2);
        return true;
    }
};

}  // namespace content::testing
