/*
 * Turns each call for a car into at most one particle from a single shared particle system, which
 * Awake finds on its own object and stops.
 */
#include "game/vehicles/effects/qel_engine_smoke.h"

#include "engine/core/entity.h"
#include "engine/math/color.h"

namespace Vrek {

eng::Handle<QelEngineSmoke> QelEngineSmoke::instance;

namespace {

constexpr eng::Color kLightSmoke = eng::Color::FromRGBA8(148, 148, 148, 66);
constexpr eng::Color kDarkSmoke = eng::Color::FromRGBA8(100, 100, 100, 100);

}  // namespace

void QelEngineSmoke::Awake() {
    // QelEngineSmokeEffects::Start copies this handle once, so it must be set by then.
    instance = this;
    engineSmoke = GetComponent<eng::ParticleSystem>();
    if (eng::ParticleSystem* smoke = engineSmoke.Get()) smoke->Stop();
}

void QelEngineSmoke::EmitParticle(eng::Vec3 vehiclePosition, float, float vehicleSmokeRate,
                                  int engineDamage) {
    // The parameters are shared by all callers, so colour and position are both rewritten before
    // each emission.
    engineSmoke_emitParams.startColor = engineDamage < kDarkSmokeDamage ? kLightSmoke : kDarkSmoke;
    engineSmoke_emitParams.position = vehiclePosition;
    eng::ParticleSystem* smoke = engineSmoke.Get();
    if (smoke != nullptr && vehicleSmokeRate != 0) smoke->Emit(engineSmoke_emitParams, 1);
}

}  // namespace Vrek
