/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks on the components of both
 * touching entities. Update groups the manifolds into pairs sorted by key, compares them with the
 * touches kept from the previous step to choose a phase, stores the outcome as events, and calls
 * components last. Both lists must stay sorted by key, because the comparison walks them side by
 * side. Pairs and events are recycled through counts, so a recycled entry holds old values until
 * they are overwritten.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/rigidbody.h"

namespace eng::detail {

namespace {

enum Phase { kEnter, kStay, kExit };

bool Receives(const Entity* e) {
    return e != nullptr && !e->IsDestroyed() && e->ActiveInHierarchy();
}

// Uses the velocities saved before the step: linear plus angular cross arm. With no linear motion,
// a spin of 2 about Z and a point 3 along X from the centre give 6 along Y. Anything but a body
// counts as standing still.
btVector3 PointVelocity(const PhysicsObject& object, const btVector3& point) {
    const btRigidBody* body = object.Body();
    if (body == nullptr || object.kind != ObjectKind::Body) return {0, 0, 0};
    return object.linearBefore +
           object.angularBefore.cross(point - body->getCenterOfMassPosition());
}

}  // namespace

void ContactTracker::ReadPoints(const btPersistentManifold& m, bool swap, std::vector<Point>& out) {
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        // Cached points ahead of the surface that took no impulse are not touching.
        if (p.getDistance() > 0 && p.getAppliedImpulse() <= 0) continue;
        // Side A must be the object with the lower serial, whichever order Bullet used. Swapping
        // the sides also reverses the normal, so it still points from B towards A.
        if (swap) {
            out.push_back({p.getPositionWorldOnB(), p.getPositionWorldOnA(), -p.m_normalWorldOnB,
                           p.getDistance(), p.getAppliedImpulse(), p.m_index1, p.m_index0});
        } else {
            out.push_back({p.getPositionWorldOnA(), p.getPositionWorldOnB(), p.m_normalWorldOnB,
                           p.getDistance(), p.getAppliedImpulse(), p.m_index0, p.m_index1});
        }
    }
}

// This step's pairs in key order, each with the touching points of all its manifolds in the
// dispatcher's order.
void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    manifolds_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsObject* o0 = ObjectOf(m->getBody0());
        const PhysicsObject* o1 = ObjectOf(m->getBody1());
        if (o0 == nullptr || o1 == nullptr || m->getNumContacts() == 0) continue;
        // Serials 7 and 3 give the key {3, 7} in either body order, so a pair keeps its key from
        // step to step.
        const Key key =
            o0->serial > o1->serial ? Key{o1->serial, o0->serial} : Key{o0->serial, o1->serial};
        manifolds_.emplace_back(key, i);
    }
    // Puts the manifolds of one pair next to each other, since the loop below compares a key with
    // the last pair only. The index breaks ties.
    std::sort(manifolds_.begin(), manifolds_.end());
    pairCount_ = 0;
    for (const auto& [key, index] : manifolds_) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(index);
        const PhysicsObject* o0 = ObjectOf(m.getBody0());
        const PhysicsObject* o1 = ObjectOf(m.getBody1());
        const bool swap = o0->serial > o1->serial;
        const bool same = pairCount_ > 0 && pairs_[pairCount_ - 1].key == key;
        if (!same) {
            if (pairCount_ == pairs_.size()) pairs_.emplace_back();
            Pair& pair = pairs_[pairCount_++];
            pair.key = key;
            pair.object[0] = swap ? o1 : o0;
            pair.object[1] = swap ? o0 : o1;
            pair.trigger = o0->HasTriggerResponse() || o1->HasTriggerResponse();
            pair.points.clear();
        }
        ReadPoints(m, swap, pairs_[pairCount_ - 1].points);
        // A pair whose manifolds hold no touching point so far is not a pair yet.
        if (!same && pairs_[pairCount_ - 1].points.empty()) --pairCount_;
    }
}

// Needs at least one point, which Collect ensures by dropping empty pairs. The first point names
// the colliders for the whole pair. They are kept as handles because the touch is read again a
// step later, when they may be gone.
void ContactTracker::MakeTouch(const Pair& pair, Touch& touch) {
    touch.key = pair.key;
    touch.trigger = pair.trigger;
    const Point& first = pair.points.front();
    for (int s = 0; s < 2; ++s) {
        const PhysicsObject& object = *pair.object[s];
        touch.side[s] = {object.entity, object.ColliderAt(s == 0 ? first.indexA : first.indexB),
                         object.rigidbody};
    }
}

// Builds the contact as side `self` sees it. The stored normal points into side 0, so side 1 takes
// its negative: two points with impulses 3 and 5 and upward normals give side 0 an impulse of 8 up
// and side 1 one of 8 down.
void ContactTracker::MakeCollision(const Pair& pair, int self, Collision& c) {
    const PhysicsObject& me = *pair.object[self];
    const PhysicsObject& them = *pair.object[1 - self];
    btVector3 impulse(0, 0, 0);
    btVector3 centre(0, 0, 0);
    c.contacts.clear();
    for (const Point& p : pair.points) {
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
    c.entity = c.collider != nullptr ? &c.collider->GetEntity() : them.entity.Get();
    // A body moving at +10 into a static object reads -10 here, and the static side reads +10.
    c.relativeVelocity = FromBt(PointVelocity(them, centre) - PointVelocity(me, centre));
    c.impulse = FromBt(impulse);
}

ContactTracker::ContactTracker() {
    // Room for a pile-up of every car in a race, so the lists never grow while one runs.
    manifolds_.reserve(4 * kRoomForPairs);
    pairs_.resize(kRoomForPairs);
    events_.resize(kRoomForPairs);
    for (Pair& pair : pairs_)
        pair.points.reserve(kRoomForPoints);
    for (Event& event : events_) {
        for (Collision& c : event.collision)
            c.contacts.reserve(kRoomForPoints);
    }
    touching_.reserve(kRoomForPairs);
    next_.reserve(kRoomForPairs);
    receivers_.reserve(32);
}

// The returned reference holds until the next call, which may move the list.
ContactTracker::Event& ContactTracker::NextEvent() {
    if (eventCount_ == events_.size()) events_.emplace_back();
    return events_[eventCount_++];
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher);

    // Everything is read out of Bullet before the first callback, since callbacks may remove
    // objects from the world.
    eventCount_ = 0;
    next_.clear();
    auto before = touching_.begin();
    const auto keyLess = [](const Touch& t, const Key& k) { return t.key < k; };
    for (size_t i = 0; i < pairCount_; ++i) {
        const Pair& pair = pairs_[i];
        // Both lists ascend, so the search resumes where the last one ended. With {1,2} and {1,5}
        // touching before and {1,5} and {2,3} now, {1,5} stays, {2,3} enters and {1,2} exits in
        // the loop further down.
        before = std::lower_bound(before, touching_.end(), pair.key, keyLess);
        const bool stays = before != touching_.end() && before->key == pair.key;
        Event& e = NextEvent();
        MakeTouch(pair, e.touch);
        e.phase = stays ? kStay : kEnter;
        // A trigger event leaves `collision` stale, which Deliver does not read for triggers.
        if (!pair.trigger) {
            MakeCollision(pair, 0, e.collision[0]);
            MakeCollision(pair, 1, e.collision[1]);
        }
        next_.push_back(e.touch);
    }
    size_t current = 0;
    for (const Touch& touch : touching_) {
        while (current < pairCount_ && pairs_[current].key < touch.key)
            ++current;
        if (current < pairCount_ && pairs_[current].key == touch.key) continue;
        Event& e = NextEvent();
        e.touch = touch;
        e.phase = kExit;
        for (int s = 0; s < 2; ++s) {
            const Side& other = touch.side[1 - s];
            Collision& c = e.collision[s];
            c.contacts.clear();
            c.collider = other.collider.Get();
            c.rigidbody = other.rigidbody.Get();
            c.entity = other.collider ? &other.collider->GetEntity() : other.entity.Get();
            c.relativeVelocity = c.impulse = Vec3{};
        }
    }
    // Swapped before the callbacks run, so a Clear made from one of them empties the new list, and
    // pairs touching at the next step enter afresh.
    touching_.swap(next_);

    for (size_t i = 0; i < eventCount_; ++i) {
        for (int s = 0; s < 2; ++s)
            Deliver(events_[i], s);
    }
}

// Calls every component of the side's entity, disabled ones included, and stops as soon as a
// callback deactivates or destroys the entity.
void ContactTracker::Deliver(const Event& e, int s) {
    Collider* other = e.touch.side[1 - s].collider.Get();
    // Trigger callbacks take the collider by reference, so a trigger exit is dropped once the
    // other collider is gone. A collision exit still goes out, with a null collider.
    if (e.touch.trigger && other == nullptr) return;
    Entity* entity = e.touch.side[s].entity.Get();
    if (!Receives(entity)) return;
    receivers_.clear();
    // Gathered as handles first, since a callback may add or remove components.
    for (const auto& c : entity->Components()) {
        if (c->AnswersContacts()) receivers_.emplace_back(c.get());
    }
    for (size_t i = 0; i < receivers_.size(); ++i) {
        if (!Receives(entity)) return;
        Component* c = receivers_[i].Get();
        if (c == nullptr || c->IsDestroyed()) continue;
        if (e.touch.trigger) {
            if (e.phase == kEnter) c->OnTriggerEnter(*other);
            if (e.phase == kStay) c->OnTriggerStay(*other);
            if (e.phase == kExit) c->OnTriggerExit(*other);
        } else {
            if (e.phase == kEnter) c->OnCollisionEnter(e.collision[s]);
            if (e.phase == kStay) c->OnCollisionStay(e.collision[s]);
            if (e.phase == kExit) c->OnCollisionExit(e.collision[s]);
        }
    }
}

}  // namespace eng::detail
