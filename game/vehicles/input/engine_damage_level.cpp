/*
 * Turns a car's damage count into a level, the level into a share of the throttle, and a level
 * worth warning of into an engine light and a HUD message. The functions remember nothing between
 * calls, so a caller that wants one warning per level has to keep track of that itself.
 */
#include "game/vehicles/input/engine_damage_level.h"

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"

namespace Dravo {

namespace {

constexpr float kBadShare = 0.4f;
constexpr float kExtremeShare = 0.2f;
constexpr float kWarningSeconds = 3;
constexpr float kEngineLightPeriod = 0.5f;
constexpr const char* kEngineLightInvoke = "EngineLightOnOff";

}  // namespace

// With thresholds 10 and 15, damage 9 is Sound, 10 to 15 is Bad and 16 is Extreme: the bad
// threshold belongs to its level, the extreme one does not. Extreme is tested first, since damage
// that high passes the bad test as well.
EngineDamageLevel EngineDamageLevelOf(int damage, int badLevel, int extremeLevel) {
    if (damage > extremeLevel) return EngineDamageLevel::Extreme;
    if (damage >= badLevel) return EngineDamageLevel::Bad;
    return EngineDamageLevel::Sound;
}

float ThrottleShare(EngineDamageLevel level) {
    switch (level) {
        case EngineDamageLevel::Bad:
            return kBadShare;
        case EngineDamageLevel::Extreme:
            return kExtremeShare;
        case EngineDamageLevel::Sound:
            break;
    }
    return 1;
}

void WarnOfEngineDamage(EngineDamageLevel level) {
    if (level == EngineDamageLevel::Sound) return;
    const bool extreme = level == EngineDamageLevel::Extreme;
    if (Vrek::RaceManager* race = Vrek::RaceManager::instance.Get())
        (extreme ? race->engineLightRed : race->engineLightOrange) = true;
    if (Vrek::RaceUI* ui = Vrek::RaceUI::instance.Get()) {
        ui->ShowRaceInfo(extreme ? "\nEngine Damage Critical!" : "\nEngine is Damaged!",
                         kWarningSeconds, eng::Color::White());
    }
}

void StartEngineLightBlink(eng::Component& owner) {
    owner.InvokeRepeating(kEngineLightInvoke, kEngineLightPeriod, kEngineLightPeriod,
                          ToggleEngineLight);
}

void ToggleEngineLight() {
    if (Vrek::RaceUI* ui = Vrek::RaceUI::instance.Get()) ui->EngineLightOnOff();
}

}  // namespace Dravo
