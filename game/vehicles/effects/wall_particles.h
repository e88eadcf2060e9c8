#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/physic_material.h"
#include "engine/render/particle_system.h"

namespace OmbrelGames {

// The track's one pair of wall-impact systems, smoke and concrete dust, which a car that hits a
// wall hard moves to its contact point and plays.
class WallParticles : public eng::Component {
public:
    eng::PhysicMaterial wallPhysicMaterial;
    eng::Handle<eng::ParticleSystem> wallsmoke_particleEmitter;
    eng::Handle<eng::ParticleSystem> wallConcrete_particleEmitter;

    void OnEnable() override;
    void Play();
    void Stop();
};

}  // namespace OmbrelGames
