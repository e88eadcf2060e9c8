/*
 * Holds three callbacks in one function-local store that the setters, the calls and Clear all
 * reach through State. Setting a hook replaces the one before it; calling one tests it first,
 * since invoking an empty std::function would throw.
 */
#include "game/common/setup_hooks.h"

#include <utility>

#include "engine/core/engine.h"

namespace game {
namespace {

struct Hooks {
    std::function<bool()> isDemoDerby;
    std::function<void()> exitCarSetups;
    std::function<void()> exitVehicleSetup;
};

Hooks& State() {
    static Hooks hooks;
    // Registered on first use so a test's engine reset never sees another test's hooks.
    static const bool registered = (eng::Engine::AddResetHook(&SetupHooks::Clear), true);
    (void)registered;
    return hooks;
}

}  // namespace

void SetupHooks::SetIsDemoDerby(std::function<bool()> fn) {
    State().isDemoDerby = std::move(fn);
}

void SetupHooks::SetExitCarSetups(std::function<void()> fn) {
    State().exitCarSetups = std::move(fn);
}

void SetupHooks::SetExitVehicleSetup(std::function<void()> fn) {
    State().exitVehicleSetup = std::move(fn);
}

bool SetupHooks::IsDemoDerby() {
    const auto& fn = State().isDemoDerby;
    return fn ? fn() : false;
}

void SetupHooks::ExitCarSetups() {
    if (const auto& fn = State().exitCarSetups) fn();
}

void SetupHooks::ExitVehicleSetup() {
    if (const auto& fn = State().exitVehicleSetup) fn();
}

void SetupHooks::Clear() {
    // Assigning a fresh Hooks drops all three callbacks together with whatever they captured, so
    // nothing set before a reset can run after it.
    State() = Hooks{};
}

}  // namespace game
