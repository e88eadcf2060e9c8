#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

namespace eng {
class Entity;
class Rigidbody;
}  // namespace eng

namespace eng::detail {

enum class ObjectKind {
    Body,     // a Rigidbody: a compound of its colliders, centred on its centre of mass
    Static,   // one non-trigger collider without a body
    Trigger,  // one trigger collider; follows its transform, kinematic when under a body
};

// One Bullet collision object and everything it owns. The world owns these; components point at
// theirs until the world drops it.
class PhysicsObject {
public:
    PhysicsObject(ObjectKind kind, uint64_t serial, Entity& entity);
    ~PhysicsObject();
    PhysicsObject(const PhysicsObject&) = delete;
    PhysicsObject& operator=(const PhysicsObject&) = delete;

    btRigidBody* Body() const { return btRigidBody::upcast(object.get()); }
    // The collider hit through a child index (compound child or, for one collider, anything).
    Collider* ColliderAt(int index) const;
    // Pose of the Bullet object for the entity's current transform.
    btTransform PoseFromTransform() const;
    // Writes layer bits to the shapes and returns whether the filter changed.
    bool RefreshLayers();
    bool HasTriggerResponse() const;

    const ObjectKind kind;
    const uint64_t serial;  // creation order; orders contact pairs deterministically
    Handle<Entity> entity;  // receives the contact callbacks
    Handle<Rigidbody> rigidbody;
    std::vector<Handle<Collider>> colliders;  // compound children in order, or the one collider
    std::vector<ShapeParts> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btCollisionObject> object;
    // Where the object sits in its entity's frame (centre of mass or collider centre), scaled.
    btTransform offset = btTransform::getIdentity();
    uint64_t transformVersion = ~uint64_t{0};
    // Diagonal inertia for a mass of 1 kg, about the centre of mass.
    btVector3 inertiaPerKg{0.1f, 0.1f, 0.1f};
    LayerMask group = 0;
    LayerMask mask = 0;
    bool inWorld = false;
    // Velocities before the step, for the closing speed of contacts.
    btVector3 linearBefore{0, 0, 0};
    btVector3 angularBefore{0, 0, 0};
};

inline PhysicsObject* ObjectOf(const btCollisionObject* object) {
    return static_cast<PhysicsObject*>(object->getUserPointer());
}

}  // namespace eng::detail
