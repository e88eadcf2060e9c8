/*
 * Copies a car's pose, velocities and driver inputs into a plain record and writes such a record
 * back. Read and Apply mirror each other field by field, so a new field needs a line in both.
 * Apply leaves the pose and the body to PlaceRecorded, which the replay manager also calls
 * directly for loose wheels.
 */
#include "game/race/recorded_car_state.h"

#include "engine/core/entity.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

RecordedCarState RecordedCarState::Read(const eng::Transform& car,
                                        const Dravo::VehicleController* controller) {
    RecordedCarState state;
    state.Position = car.Position();
    state.Rotation = car.Rotation();
    if (const eng::Rigidbody* body = car.GetEntity().GetComponent<eng::Rigidbody>()) {
        state.Velocity = body->Velocity();
        state.AngularVelocity = body->AngularVelocity();
    }
    // Without a controller the four inputs stay 0; the pose is recorded all the same.
    if (controller != nullptr) {
        state.Throttle = controller->throttleInput;
        state.Brake = controller->brakeInput;
        state.Handbrake = controller->handbrakeInput;
        state.Steer = controller->steerInput;
    }
    return state;
}

void RecordedCarState::Apply(eng::Transform& car, Dravo::VehicleController* controller,
                             bool normalSpeed) const {
    PlaceRecorded(car, Position, Rotation, Velocity, AngularVelocity, normalSpeed);
    if (controller == nullptr) return;
    controller->throttleInput = Throttle;
    controller->brakeInput = Brake;
    controller->handbrakeInput = Handbrake;
    controller->steerInput = Steer;
}

void PlaceRecorded(eng::Transform& object, eng::Vec3 position, eng::Quat rotation,
                   eng::Vec3 velocity, eng::Vec3 angularVelocity, bool normalSpeed) {
    // A body's move operations set its transform, which the physics takes up at its next step
    // (as a teleport, velocity kept); the pose is put back as it was read.
    object.RestorePositionAndRotation(position, rotation);
    eng::Rigidbody* body = object.GetEntity().GetComponent<eng::Rigidbody>();
    if (body == nullptr) return;
    // The body must be kinematic exactly when normalSpeed is false, so equal values mean the wrong
    // mode: a kinematic body at normal speed (true == true) is released, and one already in the
    // right mode is left alone.
    if (body->IsKinematic() == normalSpeed) body->SetKinematic(!normalSpeed);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
}

}  // namespace Vrek
