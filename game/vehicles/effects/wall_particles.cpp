/*
 * Starts and stops the wall's smoke and concrete systems together, skipping a handle that resolves
 * to nothing, and stops both as soon as the component is enabled.
 */
#include "game/vehicles/effects/wall_particles.h"

namespace OmbrelGames {

void WallParticles::OnEnable() {
    Stop();
}

void WallParticles::Play() {
    for (const auto& emitter : {wallsmoke_particleEmitter, wallConcrete_particleEmitter}) {
        if (eng::ParticleSystem* system = emitter.Get()) system->Play();
    }
}

void WallParticles::Stop() {
    for (const auto& emitter : {wallsmoke_particleEmitter, wallConcrete_particleEmitter}) {
        if (eng::ParticleSystem* system = emitter.Get()) system->Stop();
    }
}

}  // namespace OmbrelGames
