/*
 * Keeps a body's settings in members and its motion in the Bullet body reached through
 * runtime_.object. The mass, kinematic, gravity and constraint setters store the value and then
 * call Apply(), while the centre-of-mass setters report to the world through BodyChanged().
 * Velocity, force and sleep calls go straight to the Bullet body, so without one they do nothing;
 * velocity getters then give zero and pose getters fall back to the transform. OnEnable() and
 * OnDisable() register and unregister the component with PhysicsWorld.
 */
#include "engine/physics/rigidbody.h"

#include <fmt/core.h>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using detail::FromBt;
using detail::ToBt;

namespace {
// Gives null for a null object, which lets callers cover "not in the world" with one check.
btRigidBody* BodyOf(detail::PhysicsObject* object) {
    return object != nullptr ? object->Body() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::Apply() {
    if (runtime_.object != nullptr) PhysicsWorld::Get().Internals().ApplySettings(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too; mass <= 0 would let it through.
    if (!(mass > 0)) {
        Log::Error(
            fmt::format("Mass {} on '{}' must be above zero; keeping {}", mass, Name(), mass_));
        return;
    }
    mass_ = mass;
    Apply();
}

// Stored without Apply(), so the Bullet body is not told here; a negative drag becomes 0.
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}
void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    Apply();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    Apply();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Bits outside the six axis flags are dropped: 0xFF is stored as 0x7E.
    constraints_ = constraints & kFreezeAll;
    Apply();
}

Vec3 Rigidbody::CentreOfMass() const {
    // The flush has to come before the read, as pending collider changes can alter the default
    // centre.
    if (runtime_.object != nullptr) PhysicsWorld::Get().Internals().Flush();
    return centreOfMass_;
}

void Rigidbody::SetCentreOfMass(Vec3 local) {
    centreOfMass_ = local;
    customCentre_ = true;
    if (runtime_.object != nullptr) PhysicsWorld::Get().BodyChanged(*this);
}

void Rigidbody::ResetCentreOfMass() {
    // Clears only the flag; the old value is still in centreOfMass_ at this point.
    customCentre_ = false;
    if (runtime_.object != nullptr) PhysicsWorld::Get().BodyChanged(*this);
}

Vec3 Rigidbody::WorldCentreOfMass() const {
    if (runtime_.object == nullptr) return GetTransform().TransformPoint(centreOfMass_);
    PhysicsWorld::Get().Sync();
    return FromBt(BodyOf(runtime_.object)->getCenterOfMassPosition());
}

Vec3 Rigidbody::Velocity() const {
    const btRigidBody* body = BodyOf(runtime_.object);
    return body != nullptr ? FromBt(body->getLinearVelocity()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (btRigidBody* body = BodyOf(runtime_.object)) {
        // The linear factor scales each axis, so an axis with factor 0 gets no speed: (3, 4, 5)
        // times (1, 0, 1) gives (3, 0, 5).
        body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
        // Bullet does not move a sleeping body, so the new velocity would not show without waking
        // it.
        body->activate(true);
    }
}

Vec3 Rigidbody::AngularVelocity() const {
    const btRigidBody* body = BodyOf(runtime_.object);
    return body != nullptr ? FromBt(body->getAngularVelocity()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (btRigidBody* body = BodyOf(runtime_.object)) {
        // Shortens the vector but keeps its direction: with the limit at 7, (0, 14, 0) becomes (0,
        // 7, 0).
        const Vec3 w = Vec3::ClampMagnitude(radiansPerSecond, maxAngularVelocity_);
        body->setAngularVelocity(ToBt(w) * body->getAngularFactor());
        body->activate(true);
    }
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    const btRigidBody* body = BodyOf(runtime_.object);
    if (body == nullptr) return {};
    // Bullet takes a world-axis offset r from the centre of mass and returns v + w x r: v (1, 0,
    // 0), w (0, 2, 0) and r (0, 0, 3) give (7, 0, 0).
    return FromBt(
        body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = BodyOf(runtime_.object);
    // A zero force returns before activate(), so it cannot wake a sleeping body.
    if (body == nullptr || isKinematic_ || force == Vec3::Zero()) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass when it integrates, so multiplying first cancels it: 2
            // m/s² on 1000 kg is 2000 N, which adds 0.04 m/s over a 0.02 s step.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body->applyCentralImpulse(f * mass_);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
    AddForce(Rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    btRigidBody* body = BodyOf(runtime_.object);
    if (body == nullptr || isKinematic_ || force == Vec3::Zero()) return;
    // The lever arm starts at the centre of mass, not at the entity's origin; a force through that
    // centre adds no spin.
    const btVector3 arm = ToBt(worldPosition) - body->getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // The mass cancels for the linear part only; the spin gained still depends on the
            // body's inertia.
            body->applyImpulse(f * mass_, arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = BodyOf(runtime_.object);
    if (body == nullptr || isKinematic_ || torque == Vec3::Zero()) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        // The two mass-free modes change the spin directly, whatever the inertia.
        case ForceMode::Acceleration:
            // Added at once, not accumulated for the step: 3 rad/s² with a 0.02 s step adds 0.06
            // rad/s per call, so a steady acceleration takes one call per fixed step.
            body->setAngularVelocity(body->getAngularVelocity() +
                                     t * Time::FixedDeltaTime() * body->getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

void Rigidbody::MovePosition(Vec3 position) {
    GetTransform().SetPosition(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
    GetTransform().SetRotation(rotation);
}

Vec3 Rigidbody::Position() const {
    const btRigidBody* body = BodyOf(runtime_.object);
    if (body == nullptr) return GetTransform().Position();
    // Bullet's transform sits at the centre of mass, so the offset is undone to get back to the
    // entity: unrotated at (5, 3, 0) with offset (0, 1, 0), the entity is at (5, 2, 0). Rotation()
    // skips this step, which agrees only while the offset holds no rotation.
    return FromBt((body->getWorldTransform() * runtime_.object->offset.inverse()).getOrigin());
}

Quat Rigidbody::Rotation() const {
    const btRigidBody* body = BodyOf(runtime_.object);
    return body != nullptr ? FromBt(body->getWorldTransform().getRotation())
                           : GetTransform().Rotation();
}

void Rigidbody::Sleep() {
    if (btRigidBody* body = BodyOf(runtime_.object); body != nullptr && !isKinematic_) {
        // Velocities are cleared first, so the body does not resume its old motion when it is
        // woken.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = BodyOf(runtime_.object)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = BodyOf(runtime_.object);
    return body != nullptr && !body->isActive();
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks the world up and accepts null, unlike OnEnable(), so disabling works when no
    // PhysicsWorld is there.
    if (auto* world = Engine::FindSystem<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace eng
