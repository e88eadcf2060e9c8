#pragma once

#include <vector>

#include "engine/math/vec3.h"

namespace eng {

class Collider;
class Entity;
class Rigidbody;

struct ContactPoint {
    Vec3 point{};
    // Points away from the other collider, into this side.
    Vec3 normal{};
    // Negative when the shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one side of a contact learns about the other. Pointers are valid during the callback.
class Collision {
public:
    Collider* collider = nullptr;    // the other collider (the first one touched on a compound)
    Rigidbody* rigidbody = nullptr;  // the other's body; null for a static collider
    Entity* entity = nullptr;        // the other collider's entity
    // The other side's velocity minus this side's, at the contact, taken before the step that
    // resolved it (so an impact reads the closing speed, not the bounce).
    Vec3 relativeVelocity{};
    // The impulse applied to this side during the step, in N·s, summed over the contact points.
    Vec3 impulse{};
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace eng
