#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/render/particle_system.h"
#include "game/vehicles/effects/effect_source.h"

namespace Dravo {

// An AI car's own smoke and fire systems, for a car that does not share the track's emitters:
// smoke from 5 engine damage, fire from 20, neither once knocked out; both follow the car.
class QelMultipleParticleSystems : public eng::Component {
public:
    static constexpr int kSmokeDamage = 5;
    static constexpr int kFireDamage = 20;

    eng::Handle<eng::ParticleSystem> smokeParticleSystem;
    eng::Handle<eng::ParticleSystem> fireParticleSystem;
    eng::Vec3 currentPosition;
    int currentEngineDamage = 0;
    int isFire = 0;
    float smokeVelocity = 0;
    float smokeRate = 0;

    void Start() override;
    void Update() override;

private:
    eng::NotCopied<EffectSource> car_;
};

}  // namespace Dravo
