/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks. Update lets Collect group
 * the touching points by object pair, makes an event from each pair, compares the pairs with
 * touching_ from the previous call to choose the phase, and only then runs the callbacks. A pair
 * is keyed by its two serials in ascending order, so its key stays the same whichever body Bullet
 * lists first. touching_ holds handles, not pointers, so an exit can still be built after an
 * object has gone.
 */
#include "engine/physics/contact_tracker.h"

#include "engine/core/entity.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/rigidbody.h"

namespace eng::detail {

namespace {

enum Phase { kEnter, kStay, kExit };

bool Receives(const Entity* e) {
    return e != nullptr && !e->IsDestroyed() && e->ActiveInHierarchy();
}

// Calls `call` on every component of the entity, disabled ones included, and stops as soon as a
// callback deactivates or destroys the entity.
template <class F>
void ForEachReceiver(const Handle<Entity>& handle, F call) {
    Entity* e = handle.Get();
    if (!Receives(e)) return;
    // A callback may add or remove components, which would upset a loop over the entity's own
    // list. The loop below runs over this copy of handles and resolves each one just before its
    // call.
    std::vector<Handle<Component>> components;
    components.reserve(e->Components().size());
    for (const auto& c : e->Components())
        components.emplace_back(c.get());
    for (const Handle<Component>& h : components) {
        if (!Receives(e)) return;
        Component* c = h.Get();
        if (c != nullptr && !c->IsDestroyed()) call(*c);
    }
}

// Velocity of a point on the object before the step: linear part plus angular velocity crossed
// with the arm from the centre of mass. Linear (1, 0, 0) and angular (0, 0, 2) at arm (1, 0, 0)
// give (1, 2, 0). Anything that is not a Body counts as still.
btVector3 PointVelocity(const PhysicsObject& object, const btVector3& point) {
    const btRigidBody* body = object.Body();
    if (body == nullptr || object.kind != ObjectKind::Body) return {0, 0, 0};
    return object.linearBefore +
           object.angularBefore.cross(point - body->getCenterOfMassPosition());
}

}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, std::map<Key, Pair>& out) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsObject* o0 = ObjectOf(m->getBody0());
        const PhysicsObject* o1 = ObjectOf(m->getBody1());
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points means
        // near, not touching.
        if (o0 == nullptr || o1 == nullptr || m->getNumContacts() == 0) continue;
        // Serials 7 and 3 become the key {3, 7}, and the object with serial 3 becomes side A.
        const bool swap = o0->serial > o1->serial;
        const Key key = swap ? Key{o1->serial, o0->serial} : Key{o0->serial, o1->serial};
        std::vector<Point> points;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Cached points ahead of the surface that took no impulse are not touching.
            if (p.getDistance() > 0 && p.getAppliedImpulse() <= 0) continue;
            if (swap) {
                // With the sides exchanged, points and child indices trade places and the normal
                // is negated, so it still points from B towards A.
                points.push_back({p.getPositionWorldOnB(), p.getPositionWorldOnA(),
                                  -p.m_normalWorldOnB, p.getDistance(), p.getAppliedImpulse(),
                                  p.m_index1, p.m_index0});
            } else {
                points.push_back({p.getPositionWorldOnA(), p.getPositionWorldOnB(),
                                  p.m_normalWorldOnB, p.getDistance(), p.getAppliedImpulse(),
                                  p.m_index0, p.m_index1});
            }
        }
        // Must come before out[key] creates an entry: MakeTouch reads the first point and
        // MakeCollision divides by the number of points, so a stored pair needs at least one.
        if (points.empty()) continue;
        Pair& pair = out[key];
        pair.object[0] = swap ? o1 : o0;
        pair.object[1] = swap ? o0 : o1;
        // One trigger side is enough to make the whole pair a trigger pair.
        pair.trigger = o0->HasTriggerResponse() || o1->HasTriggerResponse();
        // Two objects can share several manifolds, so points are added to those already found for
        // the pair.
        pair.points.insert(pair.points.end(), points.begin(), points.end());
    }
}

ContactTracker::Touch ContactTracker::MakeTouch(const Pair& pair) {
    Touch touch;
    touch.trigger = pair.trigger;
    // The first point alone picks the collider on each side, so a compound touching with several
    // children is represented by one of them.
    const Point& first = pair.points.front();
    for (int s = 0; s < 2; ++s) {
        const PhysicsObject& object = *pair.object[s];
        touch.side[s] = {object.entity, object.ColliderAt(s == 0 ? first.indexA : first.indexB),
                         object.rigidbody};
    }
    return touch;
}

Collision ContactTracker::MakeCollision(const Pair& pair, int self) {
    const PhysicsObject& me = *pair.object[self];
    const PhysicsObject& them = *pair.object[1 - self];
    Collision c;
    btVector3 impulse(0, 0, 0);
    btVector3 centre(0, 0, 0);
    for (const Point& p : pair.points) {
        // The stored normal points towards side 0. Negating it for side 1 makes each side's normal
        // point into itself, and the two sides get opposite impulses.
        const btVector3 normal = self == 0 ? p.normalOnB : -p.normalOnB;
        const btVector3& point = self == 0 ? p.onB : p.onA;
        impulse += normal * p.impulse;
        centre += point;
        c.contacts.push_back({FromBt(point), FromBt(normal), p.separation,
                              me.ColliderAt(self == 0 ? p.indexA : p.indexB),
                              them.ColliderAt(self == 0 ? p.indexB : p.indexA)});
    }
    centre /= static_cast<btScalar>(pair.points.size());
    c.collider = c.contacts.front().otherCollider;
    c.rigidbody = them.kind == ObjectKind::Body ? them.rigidbody.Get() : nullptr;
    // Without a collider for the child index, the entity stored on the object itself is used.
    c.entity = c.collider != nullptr ? &c.collider->GetEntity() : them.entity.Get();
    // Measured once, at the average contact point. A body falling at (0, -5, 0) onto a static
    // floor reads (0, 5, 0).
    c.relativeVelocity = FromBt(PointVelocity(them, centre) - PointVelocity(me, centre));
    c.impulse = FromBt(impulse);
    return c;
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    std::map<Key, Pair> current;
    Collect(dispatcher, current);

    // Everything is read out of Bullet before the first callback, since callbacks may remove
    // objects from the world.
    struct Event {
        Touch touch;
        int phase;
        Collision collision[2];
    };
    std::vector<Event> events;
    std::map<Key, Touch> next;
    for (const auto& [key, pair] : current) {
        Event e{MakeTouch(pair), touching_.contains(key) ? kStay : kEnter, {}};
        // Trigger callbacks receive only the other collider, so the collision data stays empty for
        // them.
        if (!pair.trigger)
            e.collision[0] = MakeCollision(pair, 0), e.collision[1] = MakeCollision(pair, 1);
        next.emplace(key, e.touch);
        events.push_back(std::move(e));
    }
    // Pairs known from the last call but absent now have ended. Their contact data is gone, so an
    // exit says only who was touched, as far as the handles still resolve; velocity, impulse and
    // contacts stay empty.
    for (const auto& [key, touch] : touching_) {
        if (current.contains(key)) continue;
        Event e{touch, kExit, {}};
        for (int s = 0; s < 2; ++s) {
            const Side& other = touch.side[1 - s];
            e.collision[s].collider = other.collider.Get();
            e.collision[s].rigidbody = other.rigidbody.Get();
            e.collision[s].entity =
                other.collider ? &other.collider->GetEntity() : other.entity.Get();
        }
        events.push_back(std::move(e));
    }
    // Stored before the callbacks run, so a Clear made from inside one of them is not overwritten
    // afterwards.
    touching_ = std::move(next);

    for (const Event& e : events) {
        for (int s = 0; s < 2; ++s) {
            if (e.touch.trigger) {
                Collider* other = e.touch.side[1 - s].collider.Get();
                // Trigger callbacks take a reference, so this side is skipped when the other
                // collider no longer exists, exits included.
                if (other == nullptr) continue;
                ForEachReceiver(e.touch.side[s].entity, [&](Component& c) {
                    if (e.phase == kEnter) c.OnTriggerEnter(*other);
                    if (e.phase == kStay) c.OnTriggerStay(*other);
                    if (e.phase == kExit) c.OnTriggerExit(*other);
                });
                continue;
            }
            ForEachReceiver(e.touch.side[s].entity, [&](Component& c) {
                if (e.phase == kEnter) c.OnCollisionEnter(e.collision[s]);
                if (e.phase == kStay) c.OnCollisionStay(e.collision[s]);
                if (e.phase == kExit) c.OnCollisionExit(e.collision[s]);
            });
        }
    }
}

}  // namespace eng::detail
