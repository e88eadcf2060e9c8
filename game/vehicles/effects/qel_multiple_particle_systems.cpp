/*
 * Each frame turns an AI car's damage into on or off for its two particle systems and moves both
 * to the car. PlayWhen makes the change; without an AI control Update does nothing.
 */
#include "game/vehicles/effects/qel_multiple_particle_systems.h"

#include "engine/core/transform.h"

namespace Dravo {

namespace {

// Acts only when the wanted state differs from the current one, so a running effect is not started
// again every frame.
void PlayWhen(eng::ParticleSystem* system, bool on) {
    if (system == nullptr) return;
    if (on && !system->IsPlaying()) system->Play();
    if (!on && system->IsPlaying()) system->Stop();
}

}  // namespace

void QelMultipleParticleSystems::Start() {
    car_.Find(*this);
}

void QelMultipleParticleSystems::Update() {
    const EffectSource& car = car_;
    const Vrek::OpponentControl* ai = car.Ai();
    if (ai == nullptr) return;
    currentPosition = car.Position(currentPosition);
    if (const eng::Rigidbody* body = car.Body()) smokeVelocity = body->Velocity().Magnitude();
    currentEngineDamage = ai->engineDamage;
    const bool out = car.KnockedOut();
    // Damage 12 gives smoke alone, 20 gives both, and being knocked out clears both.
    isFire = currentEngineDamage >= kFireDamage && !out ? 1 : 0;
    smokeRate = currentEngineDamage >= kSmokeDamage && !out ? 1 : 0;
    PlayWhen(fireParticleSystem.Get(), isFire == 1);
    PlayWhen(smokeParticleSystem.Get(), smokeRate > 0);
    for (eng::ParticleSystem* system : {smokeParticleSystem.Get(), fireParticleSystem.Get()}) {
        if (system != nullptr) system->GetTransform().SetPosition(currentPosition);
    }
}

}  // namespace Dravo
