#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision.h"

namespace eng {
class Entity;
class Collider;
class Rigidbody;
}  // namespace eng

namespace eng::detail {

class PhysicsObject;

// Finds which objects touch after each step and delivers enter, stay and exit callbacks, pair by
// pair in creation order, first to the older object's entity and then to the other's.
class ContactTracker {
public:
    // Reads the dispatcher's manifolds (valid right after a step) and delivers the callbacks.
    void Update(btCollisionDispatcher& dispatcher);
    void Clear() { touching_.clear(); }

private:
    struct Side {
        Handle<Entity> entity;
        Handle<Collider> collider;
        Handle<Rigidbody> rigidbody;
    };
    struct Touch {
        Side side[2];
        bool trigger = false;
    };
    struct Point {
        btVector3 onA, onB, normalOnB;  // normal points from B towards A
        float separation;
        float impulse;
        int indexA, indexB;
    };
    struct Pair {
        const PhysicsObject* object[2];
        bool trigger = false;
        std::vector<Point> points;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    static void Collect(btCollisionDispatcher& dispatcher, std::map<Key, Pair>& out);
    static Touch MakeTouch(const Pair& pair);
    static Collision MakeCollision(const Pair& pair, int self);

    std::map<Key, Touch> touching_;
};

}  // namespace eng::detail
