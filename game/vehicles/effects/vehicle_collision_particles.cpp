/*
 * Answers a hard hit on a wall-tagged object by moving the shared wall effect to the contact
 * point, playing it, and scheduling its stop after the smoke system's duration.
 */
#include "game/vehicles/effects/vehicle_collision_particles.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"

namespace Vrek {

void VehicleCollisionParticles::OnEnable() {
    if (!thisVehicle) thisVehicle = GetComponent<eng::Rigidbody>();
    wallSmokeParticles = eng::Entity::FindObjectOfType<OmbrelGames::WallParticles>();
}

void VehicleCollisionParticles::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.entity == nullptr || !collision.entity->CompareTag(kWallTag)) return;
    // An impulse of 5000 gives 250 and is ignored; 6000 gives 360 and passes. Comparing squares
    // spares a square root.
    if (collision.impulse.SqrMagnitude() / 100000 <= kImpactLevel) return;
    OmbrelGames::WallParticles* wall = wallSmokeParticles.Get();
    eng::ParticleSystem* smoke = wall != nullptr ? wall->wallsmoke_particleEmitter.Get() : nullptr;
    // A smoke system found here also proves that `wall` is not null, and front() needs at least
    // one contact.
    if (smoke == nullptr || collision.contacts.empty()) return;
    smoke->SetEmissionEnabled(true);
    const float duration = smoke->Duration();
    wall->GetTransform().SetPosition(collision.contacts.front().point);
    wall->Play();
    Invoke(kStopInvoke, duration, [this] { StopParticles(); });
}

void VehicleCollisionParticles::StopParticles() {
    if (OmbrelGames::WallParticles* wall = wallSmokeParticles.Get()) wall->Stop();
}

}  // namespace Vrek
