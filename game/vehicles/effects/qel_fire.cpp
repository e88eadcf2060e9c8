/*
 * Emits flames from the particle system found in Awake, at a position and in a number chosen by
 * the caller.
 */
#include "game/vehicles/effects/qel_fire.h"

#include "engine/core/entity.h"

namespace Vrek {

eng::Handle<QelFire> QelFire::instance;

void QelFire::Awake() {
    instance = this;
    engineFire = GetComponent<eng::ParticleSystem>();
    if (eng::ParticleSystem* fire = engineFire.Get()) fire->Stop();
    isonFire = 0;
}

void QelFire::EmitParticle(eng::Vec3 vehiclePosition, int isFire) {
    isonFire = isFire;
    engineFire_emitParams.position = vehiclePosition;
    // A count of 0 still comes this far and asks for no particles.
    if (eng::ParticleSystem* fire = engineFire.Get()) fire->Emit(engineFire_emitParams, isFire);
}

}  // namespace Vrek
