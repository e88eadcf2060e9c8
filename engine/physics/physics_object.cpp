/*
 * Links one Bullet collision object to the entity and colliders behind it: the world asks for its
 * pose when placing it and for fresh filter bits before adding it, and hits are traced back
 * through child indices.
 */
#include "engine/physics/physics_object.h"

#include "engine/core/entity.h"
#include "engine/physics/physics.h"

namespace eng::detail {

PhysicsObject::PhysicsObject(ObjectKind kindIn, uint64_t serialIn, Entity& owner)
    : kind(kindIn), serial(serialIn), entity(&owner) {}

// Members go in reverse order: the object before the shapes it uses, shapes before meshes.
PhysicsObject::~PhysicsObject() = default;

Collider* PhysicsObject::ColliderAt(int index) const {
    // A lone collider answers for whatever index Bullet reports; with several, an index out of
    // range falls back to the first.
    if (colliders.size() == 1 || index < 0 || index >= static_cast<int>(colliders.size())) {
        return colliders.empty() ? nullptr : colliders.front().Get();
    }
    return colliders[static_cast<size_t>(index)].Get();
}

btTransform PhysicsObject::PoseFromTransform() const {
    const Transform& t = entity->GetTransform();
    return ToBt(t.Position(), t.Rotation()) * offset;
}

bool PhysicsObject::RefreshLayers() {
    LayerMask newGroup = 0;
    LayerMask newMask = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        const Collider* c = colliders[i].Get();
        if (c == nullptr) continue;
        const int layer = c->GetEntity().Layer();
        newGroup |= Layers::MaskOf(layer);
        newMask |= Physics::CollisionMask(layer);
        // The contact filter for compound children reads the layer back from this index.
        if (i < parts.size() && parts[i].shape) parts[i].shape->setUserIndex(layer);
    }
    const bool changed = newGroup != group || newMask != mask;
    group = newGroup;
    mask = newMask;
    return changed;
}

bool PhysicsObject::HasTriggerResponse() const {
    return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace eng::detail
