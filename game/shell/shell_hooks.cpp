/*
 * Holds one set of callbacks for the whole process, so that code in the shell can call into
 * subsystems it does not include. Setters store a function, replacing the one before, and the
 * matching calls run it if it is set. Clear drops them all together, after which they must be set
 * again.
 */
#include "game/shell/shell_hooks.h"

#include <utility>

#include "engine/core/engine.h"

namespace Vrek {
namespace {

struct Hooks {
    std::function<void()> discardChampionship;
    std::function<void()> discardQuickRace;
    std::function<void()> revertChampionshipPoints;
    std::function<bool()> reloadAfterRestore;
};

// The set is built on the first call, so a setter may run during static initialisation of another
// file.
Hooks& State() {
    static Hooks hooks;
    // Registered on first use so a test's engine reset never sees another test's hooks.
    static const bool registered = (eng::Engine::AddResetHook(&ShellHooks::Clear), true);
    (void)registered;
    return hooks;
}

// Calling an empty std::function throws, so an unset hook is filtered out here.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

void ShellHooks::SetDiscardChampionship(std::function<void()> fn) {
    State().discardChampionship = std::move(fn);
}
void ShellHooks::SetDiscardQuickRace(std::function<void()> fn) {
    State().discardQuickRace = std::move(fn);
}
void ShellHooks::SetRevertChampionshipPoints(std::function<void()> fn) {
    State().revertChampionshipPoints = std::move(fn);
}
void ShellHooks::SetReloadAfterRestore(std::function<bool()> fn) {
    State().reloadAfterRestore = std::move(fn);
}

void ShellHooks::DiscardChampionship() {
    Call(State().discardChampionship);
}
void ShellHooks::DiscardQuickRace() {
    Call(State().discardQuickRace);
}
void ShellHooks::RevertChampionshipPoints() {
    Call(State().revertChampionshipPoints);
}
bool ShellHooks::ReloadAfterRestore() {
    const auto& fn = State().reloadAfterRestore;
    // An unset hook answers false, the same as when there is no main menu to reload.
    return fn ? fn() : false;
}

void ShellHooks::Clear() {
    State() = Hooks{};
}

}  // namespace Vrek
