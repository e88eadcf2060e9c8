/*
 * Plays both exhaust emitters on request and times them from Update. PlayExhaustBackfire stamps
 * the start and raises a flag; while the flag is up, Update measures the time since the stamp and
 * stops the emitters at the limit.
 */
#include "game/vehicles/effects/exhaust_backfire.h"

#include "engine/core/time.h"

namespace Vrek {

void ExhaustBackfire::OnEnable() {
    StopExhaustBackfire();
}

void ExhaustBackfire::PlayExhaustBackfire() {
    timeBackfireStarted = eng::Time::GameTime();
    backfireInProgress = true;
    for (const auto& emitter :
         {exhaustBackfired_particleEmitter1, exhaustBackfired_particleEmitter2}) {
        if (eng::ParticleSystem* system = emitter.Get()) system->Play();
    }
}

void ExhaustBackfire::StopExhaustBackfire() {
    for (const auto& emitter :
         {exhaustBackfired_particleEmitter1, exhaustBackfired_particleEmitter2}) {
        if (eng::ParticleSystem* system = emitter.Get()) system->Stop();
    }
}

void ExhaustBackfire::Update() {
    if (backfireInProgress) LengthOfBackfire();
}

void ExhaustBackfire::LengthOfBackfire() {
    // Measured from the stamp, not summed frame by frame, so a new stamp alone restarts the count.
    timeKeeper = eng::Time::GameTime() - timeBackfireStarted;
    if (timeKeeper < kBackfireSeconds) return;
    StopExhaustBackfire();
    timeKeeper = 0;
    backfireInProgress = false;
}

}  // namespace Vrek
