#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/particle_system.h"

namespace Vrek {

// The flames out of a car's two exhausts when its turbo dumps: they burn for a second, and a new
// backfire during one starts the second again.
class ExhaustBackfire : public eng::Component {
public:
    static constexpr float kBackfireSeconds = 1.0f;

    eng::Handle<eng::ParticleSystem> exhaustBackfired_particleEmitter1;
    eng::Handle<eng::ParticleSystem> exhaustBackfired_particleEmitter2;
    float timeKeeper = 0;
    bool backfireInProgress = false;
    float timeBackfireStarted = 0;

    void OnEnable() override;
    void Update() override;

    void PlayExhaustBackfire();
    void StopExhaustBackfire();
    // Ends the backfire once it has burnt its second.
    void LengthOfBackfire();
};

}  // namespace Vrek
