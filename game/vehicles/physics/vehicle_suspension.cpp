// Wheel rays, suspension forces and the visible wheels.
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/layers.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

namespace {
// A bottomed-out suspension stiffens this many times over, so the body rarely scrapes.
constexpr float kBumpStopFactor = 10.0f;
// A wheel touches what its entity collides with, so a car moved to a layer that ignores other
// cars rolls through them but keeps to the track. It never rides on cars of its own layer: the
// bodies meet instead, and the ray need not test the car's own body on every step.
eng::LayerMask WheelRayMask(int layer) {
    eng::LayerMask mask = eng::Physics::CollisionMask(layer) & eng::Physics::kDefaultRaycastLayers;
    if (layer != eng::Layers::kDefault) mask &= ~eng::Layers::MaskOf(layer);
    return mask;
}

}  // namespace

void VehicleController::CastWheel(VehicleWheel& wheel, const StepFrame& frame) const {
    VehicleWheel::Contact& contact = wheel.runtime_.contact;
    const float reach = wheel.suspensionDistance + wheel.radius;
    const eng::Transform& anchor = wheel.GetTransform();
    const eng::LayerMask mask = WheelRayMask(wheel.GetEntity().Layer());

    wheel.runtime_.rotation = anchor.Rotation();
    wheel.runtime_.up = wheel.runtime_.rotation * eng::Vec3::Up();
    eng::RaycastHit hit;
    const bool touching =
        wheel.IsEnabled() &&
        eng::Physics::Raycast(anchor.Position(), -wheel.runtime_.up, hit, reach, mask);
    if (!touching) {
        contact.grounded = false;
        contact.groundMaterial.clear();
        contact.compression = 0;
        contact.load = 0;
        wheel.runtime_.lastCompression = -1;
        wheel.runtime_.forwardSlip = wheel.runtime_.sidewaysSlip = 0;
        return;
    }
    contact.grounded = true;
    contact.point = hit.point;
    contact.normal = hit.normal;
    if (hit.material != nullptr) {
        // A wheel rolls on one surface for many steps: the name is copied only when it changes.
        if (contact.groundMaterial != hit.material->name)
            contact.groundMaterial = hit.material->name;
        contact.groundGrip = hit.material->dynamicFriction;
    } else {
        contact.groundMaterial.clear();
        contact.groundGrip = 1.0f;
    }
    contact.compression = reach - hit.distance;

    const float travel = eng::Mathf::Min(contact.compression, wheel.suspensionDistance);
    const float bottomed = eng::Mathf::Max(contact.compression - wheel.suspensionDistance, 0.0f);
    const float speed = wheel.runtime_.lastCompression < 0 || frame.dt <= 0
                            ? 0.0f
                            : (contact.compression - wheel.runtime_.lastCompression) / frame.dt;
    wheel.runtime_.lastCompression = contact.compression;
    const float force = wheel.suspensionSpring * (travel + kBumpStopFactor * bottomed) +
                        wheel.suspensionDamper * speed;
    // A suspension pushes; it never pulls the car down onto the road.
    contact.load = eng::Mathf::Max(force, 0.0f);
}

void VehicleController::ApplySuspension(const VehicleWheel& wheel, StepFrame& frame) {
    const VehicleWheel::Contact& contact = wheel.runtime_.contact;
    frame.Push(wheel.runtime_.up * contact.load, contact.point);
}

void VehicleController::PlaceVisual(VehicleWheel& wheel, float dt) {
    eng::Transform* visual = wheel.visual.Get();
    wheel.runtime_.spinAngle = eng::Mathf::Repeat(
        wheel.runtime_.spinAngle + wheel.runtime_.angularVelocity * eng::Mathf::Rad2Deg * dt,
        360.0f);
    if (visual == nullptr) return;
    const float drop =
        wheel.runtime_.contact.grounded
            ? wheel.suspensionDistance -
                  eng::Mathf::Min(wheel.runtime_.contact.compression, wheel.suspensionDistance)
            : wheel.suspensionDistance;
    visual->SetLocalPosition({0, -drop, 0});
    visual->SetLocalRotation(
        eng::Quat::Euler(wheel.runtime_.spinAngle, wheel.runtime_.steerAngle, 0));
}

}  // namespace Dravo
