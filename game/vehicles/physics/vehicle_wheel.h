#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace Dravo {

// One ray-cast wheel of a car. Its entity is the top of the suspension: the wheel hangs below it
// along the entity's down axis, and the car's VehicleController in its parents drives it. A
// disabled wheel (knocked off) neither touches the ground nor carries the car.
class VehicleWheel final : public eng::Component {
public:
    // Settings.
    float radius = 0.33f;               // m
    float suspensionDistance = 0.2f;    // travel, m, from full droop to full compression
    float suspensionSpring = 35000.0f;  // N/m
    float suspensionDamper = 3500.0f;   // N per m/s of compression speed
    // Height above the contact at which, scaled by the car's antiRoll, the sideways tyre force
    // acts; around the centre of mass height, so antiRoll 1 leaves almost no body roll.
    float forceApplicationHeight = 0.45f;
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    // The wheel's visible model, moved along the suspension and turned by steer and spin.
    eng::Handle<eng::Transform> visual;

    // State of the last physics step, for the car and for whoever reads it (AI, sound, smoke).
    struct Contact {
        bool grounded = false;
        eng::Vec3 point{};
        eng::Vec3 normal{};
        // The ground's physic material name; empty when airborne.
        std::string groundMaterial;
        float groundGrip = 1.0f;
        float compression = 0;  // m of travel used, 0 at full droop
        float load = 0;         // N the suspension carries
    };

    const Contact& GetContact() const { return runtime_.contact; }
    bool IsGrounded() const { return runtime_.contact.grounded; }
    const std::string& GroundMaterialName() const { return runtime_.contact.groundMaterial; }
    // Rolling speed of the tyre, radians per second (positive rolls forwards).
    float AngularVelocity() const { return runtime_.angularVelocity; }
    // Slip of the tyre along and across its heading, m/s (spin or lock; sideways slide).
    float ForwardSlip() const { return runtime_.forwardSlip; }
    float SidewaysSlip() const { return runtime_.sidewaysSlip; }
    float SteerAngle() const { return runtime_.steerAngle; }

private:
    friend class VehicleController;

    // What the steps worked out; a copy starts from rest and finds its own.
    struct Runtime {
        Contact contact;
        float lastCompression = -1;  // below 0: no previous sample, so no damping from a jump
        float angularVelocity = 0;
        float forwardSlip = 0;
        float sidewaysSlip = 0;
        float steerAngle = 0;
        float spinAngle = 0;
        float axlePosition = 0.5f;  // 1 front axle, 0 rear axle; the car sets it in its Start
        // The wheel's turn in the world and its up, as the step's wheel ray found them: the
        // forces of the same step take them from here.
        eng::Quat rotation = eng::Quat::Identity();
        eng::Vec3 up{};
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
