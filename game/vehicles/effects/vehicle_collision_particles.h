#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/effects/wall_particles.h"

namespace Vrek {

// Throws up the track's wall smoke and concrete dust where the car hits a wall hard (an impulse
// above about 5477 N·s), and stops them once the smoke's duration has run.
class VehicleCollisionParticles : public eng::Component {
public:
    static constexpr const char* kWallTag = "Wall";
    static constexpr const char* kStopInvoke = "StopParticles";
    // The squared impulse over 100000 must pass this.
    static constexpr float kImpactLevel = 300;

    eng::Handle<eng::Rigidbody> thisVehicle;
    eng::Handle<OmbrelGames::WallParticles> wallSmokeParticles;
    bool once = true;

    void OnEnable() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void StopParticles();
};

}  // namespace Vrek
