#pragma once

#include <functional>

namespace Vrek {

// What the shell needs of subsystems that sit above it (the race contexts carried into a race,
// the main menu), filled in by those subsystems or by the content that wires the game together.
// An unset hook does nothing. Cleared on every engine reset.
class ShellHooks {
public:
    // Each destroys its carrier object when there is one and leaves its instance empty at once.
    static void SetDiscardChampionship(std::function<void()> fn);
    static void SetDiscardQuickRace(std::function<void()> fn);
    // Takes back the points of the race being restarted, when a single-driver championship runs.
    static void SetRevertChampionshipPoints(std::function<void()> fn);
    // Reloads the running main menu from the save file; false when there is no main menu.
    static void SetReloadAfterRestore(std::function<bool()> fn);

    static void DiscardChampionship();
    static void DiscardQuickRace();
    static void RevertChampionshipPoints();
    static bool ReloadAfterRestore();

    static void Clear();
};

}  // namespace Vrek
