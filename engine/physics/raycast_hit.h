#pragma once

#include "engine/math/vec3.h"

namespace eng {

class Collider;
class Entity;
class Rigidbody;
struct PhysicMaterial;

// One hit of a query. The pointers are valid until the end of the frame (destroys are deferred);
// keep a Handle to hold on to any of them longer.
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body; null for a static collider
    Entity* entity = nullptr;        // the collider's entity
    const PhysicMaterial* material = nullptr;
    int layer = 0;  // the collider's entity layer
};

}  // namespace eng
