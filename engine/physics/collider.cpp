/*
 * Keeps the physics world informed about a collider: enabling and changing it report to
 * ColliderChanged, disabling removes it.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace eng {

Collider::~Collider() = default;

namespace detail {
// These are defined here because the header only forward-declares the types its unique_ptr members
// hold, and deleting them needs the full definitions.
ShapeParts::ShapeParts() = default;
ShapeParts::ShapeParts(ShapeParts&&) noexcept = default;
ShapeParts& ShapeParts::operator=(ShapeParts&&) noexcept = default;
ShapeParts::~ShapeParts() = default;
}  // namespace detail

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(PhysicMaterial material) {
    material_ = std::move(material);
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        // A disabled body does not end the search; an active one further up is still found.
        if (auto* body = t->GetEntity().GetComponent<Rigidbody>();
            body != nullptr && body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().ColliderChanged(*this);
}

void Collider::OnDisable() {
    if (auto* world = Engine::FindSystem<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // An inactive collider sends no notice, since OnEnable reports it later with the values it has
    // by then.
    if (IsActiveAndEnabled()) PhysicsWorld::Get().ColliderChanged(*this);
}

}  // namespace eng
