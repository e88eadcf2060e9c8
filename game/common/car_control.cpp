/*
 * Passes the race's requests on to functions installed at run time, all kept in one Installs
 * record. Setting a function replaces the one before, and setting an empty one uninstalls it. A
 * missing driver or input factory is logged as an error and gives null, while a missing
 * championship source or pause key is an ordinary state that gives an empty result or false.
 */
#include "game/common/car_control.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace Vrek {

namespace {

struct Installs {
    AiDriverControl::Factory driver;
    PlayerInputControl::Factory input;
    ChampionshipOpponents::Source championship;
    PauseKey::Source pauseKey;
};

// `registered` is a static, so its initializer adds the reset hook once, however often State() is
// called.
Installs& State() {
    static Installs installs;
    // Registered on first use so a test's engine reset never sees another test's installs.
    static const bool registered = (eng::Engine::AddResetHook([] { installs = {}; }), true);
    (void)registered;
    return installs;
}

}  // namespace

void AiDriverControl::SetFactory(Factory factory) {
    State().driver = std::move(factory);
}

AiDriverControl* AiDriverControl::AddTo(eng::Entity& car) {
    if (!State().driver) {
        eng::Log::Error("No AI driver is installed to take over a car");
        return nullptr;
    }
    return &State().driver(car);
}

void PlayerInputControl::SetFactory(Factory factory) {
    State().input = std::move(factory);
}

PlayerInputControl* PlayerInputControl::AddTo(eng::Entity& car) {
    if (!State().input) {
        eng::Log::Error("No player input is installed to take over a car");
        return nullptr;
    }
    return &State().input(car);
}

void ChampionshipOpponents::SetSource(Source source) {
    State().championship = std::move(source);
}

std::optional<ChampionshipOpponents> ChampionshipOpponents::Current() {
    const auto& source = State().championship;
    return source ? source() : std::nullopt;
}

void PauseKey::SetSource(Source source) {
    State().pauseKey = std::move(source);
}

bool PauseKey::WentDown() {
    const auto& source = State().pauseKey;
    // Calling an empty std::function throws, so its presence is tested first.
    return source && source();
}

}  // namespace Vrek
