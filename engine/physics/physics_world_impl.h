#pragma once

// The inside of PhysicsWorld, shared by the world and the queries.

#include <memory>
#include <vector>

#include "engine/physics/box_mesh_collision.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_query.h"
#include "engine/physics/trigger_collision.h"

namespace eng {

// Layer filtering as Bullet's default, plus: two colliders that never move (static geometry, static
// triggers) are never paired, so a finish-line trigger is not tested against the track each step.
struct StaticPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class PhysicsWorld::Impl {
public:
    Impl();
    ~Impl();

    // Builds pending objects, then pushes transforms moved by code into Bullet.
    void Sync();
    void Step(float dt);
    void LayerChanged(const Entity& entity);
    // Re-files every object with a collider on either layer after a change of the matrix.
    void MatrixChanged(int a, int b);
    // Builds what was added or changed since the last sync.
    void Flush();

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ColliderChanged(Collider& collider) { dirtyColliders_.emplace_back(&collider); }
    void BodyChanged(Rigidbody& body) { dirtyBodies_.emplace_back(&body); }
    void RemoveCollider(Collider& collider);
    // Mass, damping, flags and filters from the body's settings.
    void ApplySettings(Rigidbody& body);

    btDiscreteDynamicsWorld& World() { return world_; }
    const std::vector<std::unique_ptr<detail::PhysicsObject>>& Objects() const { return objects_; }
    detail::RayIndex& Rays() { return rays_; }
    // The Bullet object of a body, or null.
    static const btCollisionObject* ObjectOf(const Rigidbody* body);

private:
    detail::PhysicsObject& Create(detail::ObjectKind kind, Entity& entity);
    void Insert(detail::PhysicsObject& object);
    void Extract(detail::PhysicsObject& object);
    // Tells the ray queries what to look at again.
    void ObjectsChanged(const detail::PhysicsObject& object);
    void Drop(detail::PhysicsObject& object);
    void Refile(detail::PhysicsObject& object);
    void RefreshCollider(Collider& collider);
    void MakeColliderObject(Collider& collider, Rigidbody* attached);
    void RebuildBody(Rigidbody& body);
    void PushTransform(detail::PhysicsObject& object);
    void PullTransform(detail::PhysicsObject& object);
    void PrepareBodies(float dt);

    btDefaultCollisionConfiguration config_;
    detail::BoxMeshCollision boxMesh_;
    detail::TriggerBoxCollision triggerBox_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    StaticPairFilter pairFilter_;
    uint64_t syncedMoves_ = 0;  // Transform::WatchedMovesSoFar() at the last full push
    // In creation order; removing one keeps the others' order.
    std::vector<std::unique_ptr<detail::PhysicsObject>> objects_;
    std::vector<Handle<Collider>> dirtyColliders_;
    std::vector<Handle<Rigidbody>> dirtyBodies_;
    detail::ContactTracker contacts_;
    detail::RayIndex rays_;
    uint64_t nextSerial_ = 1;
    Vec3 gravity_{};
};

}  // namespace eng
