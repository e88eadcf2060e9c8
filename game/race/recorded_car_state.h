#pragma once

#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace Dravo {
class VehicleController;
}

namespace Vrek {

// A car as the replay and the ghost record it each physics step: its pose, its body's
// velocities and its controller's inputs, as read.
struct RecordedCarState {
    eng::Vec3 Position;
    eng::Quat Rotation;
    eng::Vec3 Velocity;
    eng::Vec3 AngularVelocity;
    float Throttle = 0;
    float Brake = 0;
    float Handbrake = 0;
    float Steer = 0;

    static RecordedCarState Read(const eng::Transform& car,
                                 const Dravo::VehicleController* controller);
    // At normal speed the body is moved and takes its own physics step from there; otherwise it
    // is held (kinematic), so the frame stays exactly as recorded.
    void Apply(eng::Transform& car, Dravo::VehicleController* controller, bool normalSpeed) const;
};

// Places `object` (and its body, when it has one) by the same rule.
void PlaceRecorded(eng::Transform& object, eng::Vec3 position, eng::Quat rotation,
                   eng::Vec3 velocity, eng::Vec3 angularVelocity, bool normalSpeed);

}  // namespace Vrek
