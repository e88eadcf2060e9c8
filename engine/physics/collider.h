#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/physics/physic_material.h"

class btCollisionShape;
class btStridingMeshInterface;
struct btTriangleInfoMap;

namespace eng {

class Rigidbody;
struct CollisionMesh;

namespace detail {
class PhysicsObject;

// A collider's Bullet shape with whatever the shape refers to, kept alive together.
struct ShapeParts {
    ShapeParts();
    ShapeParts(ShapeParts&&) noexcept;
    ShapeParts& operator=(ShapeParts&&) noexcept;
    ~ShapeParts();

    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::shared_ptr<const CollisionMesh> mesh;
    // Edge data of a triangle mesh, so bodies slide over inner edges without catching on them.
    std::unique_ptr<btTriangleInfoMap> edges;
    std::unique_ptr<btCollisionShape> shape;  // declared last: freed before what it refers to
    // The shape's centre in the collider entity's space, scaled.
    Vec3 centre{};
};
}  // namespace detail

// A shape on an entity. Attached to the nearest active Rigidbody in its parents, or static when
// there is none. Changes to shape values apply at the next physics step or query.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) = default;
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const PhysicMaterial& Material() const { return material_; }
    void SetMaterial(PhysicMaterial material);

    // The nearest active and enabled Rigidbody on this entity or a parent; null when static.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape at the given (absolute) scale; for the physics module.
    virtual detail::ShapeParts BuildShape(Vec3 scale, bool forDynamicBody) const = 0;

protected:
    // Call after a setting that changes the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    PhysicMaterial material_;
    // A copy gets its own physics object when it wakes. The world owns the object and clears this
    // when it drops it.
    struct Runtime {
        detail::PhysicsObject* object = nullptr;
        Handle<Rigidbody> owner;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
