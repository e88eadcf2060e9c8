#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace eng {

class Collider;
class Rigidbody;

// The Bullet world of the running engine, created on first use and dropped by Engine::Reset.
// Each fixed step: transforms moved by code go into the bodies, Bullet steps once by the fixed
// delta, dynamic bodies write their poses back, then trigger and collision callbacks run.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Get();

    void FixedStep() override;
    void LayerChanged(Entity& entity) override;

    // Builds what changed and pushes moved transforms into Bullet.
    void Sync();

    // For the components of this module.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void ColliderChanged(Collider& collider);
    void RemoveCollider(Collider& collider);

    class Impl;
    Impl& Internals() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
