#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng {

namespace detail {
class PhysicsObject;
}

enum class ForceMode {
    Force,          // N, applied over the step: dv = F * dt / m
    Acceleration,   // m/s², applied over the step regardless of mass: dv = a * dt
    Impulse,        // N·s, at once: dv = J / m
    VelocityChange  // m/s, at once regardless of mass
};

// Per world axis.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body. Its shape is made of the enabled Colliders on this entity and its children
// (those not under another Rigidbody). The body moves its entity's transform after each physics
// step; moving the transform from code moves the body (a teleport that keeps the velocity).
// A kinematic body is moved only by its transform and pushes dynamic bodies as it goes.
// The colliders' poses relative to the body are taken when the shape is built (a collider added,
// removed, enabled, disabled or changed), not followed frame by frame.
//
// Units: kg, m, s; angular velocity in radians per second about world axes. Drag damps like
// v *= 1 / (1 + drag * dt) each step.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    // A copy keeps the settings; velocities and the Bullet body are not copied.
    Rigidbody(const Rigidbody& other) = default;
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    // Values at or below zero log an error and keep the mass.
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Radians per second; 7 by default.
    float MaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    uint32_t Constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);

    // Local to this entity. Defaults to the volume-weighted centre of the colliders.
    Vec3 CentreOfMass() const;
    void SetCentreOfMass(Vec3 local);
    // Back to the colliders' centre.
    void ResetCentreOfMass();
    Vec3 WorldCentreOfMass() const;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    // The velocity of a world point moving with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Forces on a kinematic body are ignored, as are forces while the body is not in a world.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);

    // Moves the entity (and with it the body at the next step). A kinematic body sweeps there
    // during the step, carrying the velocity that takes it there.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    // The body's pose (the entity's pose as of the last physics sync).
    Vec3 Position() const;
    Quat Rotation() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Pushes the settings into the Bullet body, when there is one.
    void Apply();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool customCentre_ = false;
    uint32_t constraints_ = kConstraintsNone;
    Vec3 centreOfMass_{};

    // The world owns the object and clears this when it drops it.
    struct Runtime {
        detail::PhysicsObject* object = nullptr;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
