#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "game/vehicles/effects/effect_source.h"
#include "game/vehicles/effects/qel_engine_smoke.h"

namespace Dravo {

// Feeds the track's smoke emitter from a damaged car each physics step: from 5 engine damage
// the car smokes, never once it is knocked out.
class QelEngineSmokeEffects : public eng::Component {
public:
    static constexpr int kSmokeDamage = 5;
    static constexpr float kSmokeRate = 5;

    eng::Handle<Vrek::QelEngineSmoke> lastEmitter;
    float smokeVelocity = 0;
    float smokeRate = 0;
    eng::Vec3 currentPosition;
    int currentEngineDamage = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    eng::NotCopied<EffectSource> car_;
};

}  // namespace Dravo
