#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/render/particle_system.h"

namespace Vrek {

// The track's one smoke emitter: every smoking car emits into it each physics step, light grey
// and thin while the engine is damaged, dark grey once it is badly damaged.
class QelEngineSmoke : public eng::Component {
public:
    // The newest emitter created.
    static eng::Handle<QelEngineSmoke> instance;
    // From this much engine damage the smoke is dark.
    static constexpr int kDarkSmokeDamage = 10;

    eng::Handle<eng::ParticleSystem> engineSmoke;
    eng::EmitParams engineSmoke_emitParams;

    void Awake() override;

    // One particle at the car, unless the rate is 0. The velocity is not used.
    void EmitParticle(eng::Vec3 vehiclePosition, float vehicleVelocity, float vehicleSmokeRate,
                      int engineDamage);
};

}  // namespace Vrek
