/*
 * Each physics step reads the car through EffectSource, turns its damage into a smoke rate, and
 * passes position, speed, rate and damage to the emitter that Start looked up.
 */
#include "game/vehicles/effects/qel_engine_smoke_effects.h"

namespace Dravo {

void QelEngineSmokeEffects::Start() {
    lastEmitter = Vrek::QelEngineSmoke::instance;
    car_.Find(*this);
}

void QelEngineSmokeEffects::FixedUpdate() {
    const EffectSource& car = car_;
    currentPosition = car.Position(currentPosition);
    if (const eng::Rigidbody* body = car.Body()) smokeVelocity = body->Velocity().Magnitude();
    const bool ai = car.Ai() != nullptr;
    const bool player = car.IsPlayer();
    if (ai) currentEngineDamage = car.Ai()->engineDamage;
    if (player) currentEngineDamage = car.PlayerDamage(currentEngineDamage);
    // At damage 4 the rate is 0, at 5 it is 5. A car that is neither AI nor player keeps the rate
    // it had.
    if (ai || player) smokeRate = currentEngineDamage < kSmokeDamage ? 0 : kSmokeRate;
    if (car.KnockedOut()) smokeRate = 0;
    if (Vrek::QelEngineSmoke* emitter = lastEmitter.Get())
        emitter->EmitParticle(currentPosition, smokeVelocity, smokeRate, currentEngineDamage);
}

}  // namespace Dravo
