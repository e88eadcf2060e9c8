#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collision.h"

namespace eng {
class Component;
class Entity;
class Collider;
class Rigidbody;
}  // namespace eng

namespace eng::detail {

class PhysicsObject;

// Finds which objects touch after each step and delivers enter, stay and exit callbacks, pair by
// pair in creation order, first to the older object's entity and then to the other's. Its lists
// are made with room to spare and keep it from step to step, so a step allocates nothing.
class ContactTracker {
public:
    ContactTracker();

    // Reads the dispatcher's manifolds (valid right after a step) and delivers the callbacks.
    void Update(btCollisionDispatcher& dispatcher);
    void Clear() { touching_.clear(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    static constexpr size_t kRoomForPairs = 64;
    static constexpr size_t kRoomForPoints = 8;
    struct Side {
        Handle<Entity> entity;
        Handle<Collider> collider;
        Handle<Rigidbody> rigidbody;
    };
    struct Touch {
        Key key;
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
        Key key;
        const PhysicsObject* object[2];
        bool trigger = false;
        std::vector<Point> points;
    };
    struct Event {
        Touch touch;
        int phase = 0;
        Collision collision[2];
    };

    void Collect(btCollisionDispatcher& dispatcher);
    static void ReadPoints(const btPersistentManifold& manifold, bool swap,
                           std::vector<Point>& out);
    static void MakeTouch(const Pair& pair, Touch& touch);
    static void MakeCollision(const Pair& pair, int self, Collision& c);
    Event& NextEvent();
    void Deliver(const Event& e, int s);

    std::vector<std::pair<Key, int>> manifolds_;  // key and index of each touching manifold
    std::vector<Pair> pairs_;                     // the first pairCount_ are this step's
    size_t pairCount_ = 0;
    std::vector<Touch> touching_;  // by key
    std::vector<Touch> next_;
    std::vector<Event> events_;  // the first eventCount_ are this step's
    size_t eventCount_ = 0;
    std::vector<Handle<Component>> receivers_;
};

}  // namespace eng::detail
