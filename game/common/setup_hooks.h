#pragma once

#include <functional>

namespace game {

// Calls from the car set-up panels into the race HUD, the kit menu and the race manager, which
// fill them in when they exist. An unset hook does nothing (IsDemoDerby reads false). Cleared on
// every engine reset.
class SetupHooks {
public:
    static void SetIsDemoDerby(std::function<bool()> fn);
    static void SetExitCarSetups(std::function<void()> fn);
    static void SetExitVehicleSetup(std::function<void()> fn);

    // Whether the running race is a derby.
    static bool IsDemoDerby();
    // Closes the in-race set-up panel.
    static void ExitCarSetups();
    // Closes the menu's set-up panel.
    static void ExitVehicleSetup();

    static void Clear();
};

}  // namespace game
