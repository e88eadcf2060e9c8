#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "game/vehicles/effects/effect_source.h"
#include "game/vehicles/effects/qel_fire.h"

namespace Dravo {

// Feeds the track's fire emitter from a badly damaged car each physics step: an AI car burns
// above 19 engine damage, the player's above 15, none once knocked out.
class QelFireEffects : public eng::Component {
public:
    static constexpr int kAiFireAbove = 19;
    static constexpr int kPlayerFireAbove = 15;

    eng::Handle<Vrek::QelFire> lastEmitter;
    eng::Vec3 currentPosition;
    int currentEngineDamage = 0;
    int isFire = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    eng::NotCopied<EffectSource> car_;
};

}  // namespace Dravo
