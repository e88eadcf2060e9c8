/*
 * Decides each physics step whether the car burns, from the damage and race state read through
 * EffectSource, and sends the answer with the position to the shared emitter, 0 included.
 */
#include "game/vehicles/effects/qel_fire_effects.h"

namespace Dravo {

void QelFireEffects::Start() {
    lastEmitter = Vrek::QelFire::instance;
    car_.Find(*this);
}

void QelFireEffects::FixedUpdate() {
    const EffectSource& car = car_;
    currentPosition = car.Position(currentPosition);
    isFire = 0;
    if (car.Ai() != nullptr) {
        currentEngineDamage = car.Ai()->engineDamage;
        isFire = currentEngineDamage > kAiFireAbove ? 1 : 0;
    }
    // The player's test comes second and decides.
    if (car.IsPlayer()) {
        currentEngineDamage = car.PlayerDamage(currentEngineDamage);
        // At damage 17 the player's car burns, while an AI car needs 20.
        isFire = currentEngineDamage > kPlayerFireAbove ? 1 : 0;
    }
    if (car.KnockedOut()) isFire = 0;
    if (Vrek::QelFire* emitter = lastEmitter.Get()) emitter->EmitParticle(currentPosition, isFire);
}

}  // namespace Dravo
