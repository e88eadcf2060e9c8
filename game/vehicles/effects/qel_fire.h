#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/render/particle_system.h"

namespace Vrek {

// The track's one fire emitter: every burning car emits a flame into it each physics step.
class QelFire : public eng::Component {
public:
    // The newest emitter created.
    static eng::Handle<QelFire> instance;

    eng::Handle<eng::ParticleSystem> engineFire;
    eng::EmitParams engineFire_emitParams;
    // The count last asked for.
    int isonFire = 0;

    void Awake() override;

    // `isFire` particles (0 or 1) at the car.
    void EmitParticle(eng::Vec3 vehiclePosition, int isFire);
};

}  // namespace Vrek
