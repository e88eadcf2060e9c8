/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world, and edits gravity and
 * the layer matrix. A query fetches the world through QueryWorld, which syncs it first, then runs
 * a Bullet test with a callback that filters twice: whole objects by the union of their layers,
 * then the collider actually hit by its own layer. Ray and sweep results are turned into
 * RaycastHit by MakeHit. Gravity and the matrix live in the shared settings, so they can be read
 * and set before any world exists.
 */
#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using detail::FromBt;
using detail::ObjectKind;
using detail::ObjectOf;
using detail::PhysicsObject;
using detail::ToBt;

namespace {

// An endless ray is cut here: far beyond any track, short enough to keep float precision.
constexpr float kMaxQueryDistance = 2000.0f;

bool LayerInRange(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

// Triggers never answer queries; the union of an object's layers is a quick first test. A query
// may leave out one body (the one it is cast from).
bool MayHit(const btBroadphaseProxy* proxy, LayerMask mask, const Rigidbody* ignore = nullptr) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if ((object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) {
        return false;
    }
    const PhysicsObject* o = ObjectOf(object);
    // A compound with children on layers 3 and 5 has the group 0x28. A mask of layer 5 alone,
    // 0x20, lets it through here, and HitCollider later drops hits on the layer 3 child.
    if (o == nullptr || (o->group & mask) == 0) return false;
    return ignore == nullptr || o->kind != ObjectKind::Body || o->rigidbody.Get() != ignore;
}

// The collider behind a hit when its own layer is in the mask.
Collider* HitCollider(const btCollisionObject* object, int childIndex, LayerMask mask) {
    const PhysicsObject* o = ObjectOf(object);
    Collider* c = o != nullptr ? o->ColliderAt(childIndex) : nullptr;
    if (c == nullptr || (Layers::MaskOf(c->GetEntity().Layer()) & mask) == 0) return nullptr;
    return c;
}

// Bullet reports the child number of a compound in the triangle index field. Without shape info
// the result is -1, which is left to ColliderAt to resolve.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

// The object must be one that ObjectOf resolves, as it is for a collider found by HitCollider. The
// hit points into the collider, its material included, so it must not be used after the collider
// is gone.
RaycastHit MakeHit(Collider& c, const btCollisionObject* object, const btVector3& point,
                   const btVector3& normal, float distance) {
    const PhysicsObject* o = ObjectOf(object);
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal).Normalized();
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = o->kind == ObjectKind::Body ? o->rigidbody.Get() : nullptr;
    hit.entity = &c.GetEntity();
    hit.material = &c.Material();
    hit.layer = c.GetEntity().Layer();
    return hit;
}

// Bullet names this field differently for rays and sweeps; the two overloads let one ClosestHit
// template serve both.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& r) {
    return r.m_collisionObject;
}
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& r) {
    return r.m_hitCollisionObject;
}

// Bullet's closest-hit callback (ray or sweep) that skips colliders the mask leaves out.
template <class Base, class Result>
struct ClosestHit : Base {
    ClosestHit(const btVector3& from, const btVector3& to, LayerMask m,
               const Rigidbody* skip = nullptr)
        : Base(from, to), mask(m), ignore(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(proxy, mask, ignore);
    }
    btScalar addSingleResult(Result& r, bool normalInWorld) override {
        Collider* c = HitCollider(HitObject(r), ChildIndex(r.m_localShapeInfo), mask);
        // Returning the fraction unchanged keeps the search as long as it was, so a collider
        // outside the mask does not hide one behind it.
        if (c == nullptr) return this->m_closestHitFraction;
        // The base shortens the search with each accepted hit, so the collider stored last is the
        // nearest and matches the base's point and normal.
        collider = c;
        return Base::addSingleResult(r, normalInWorld);
    }
    LayerMask mask;
    const Rigidbody* ignore;
    Collider* collider = nullptr;
};
using ClosestRay =
    ClosestHit<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using ClosestSweep =
    ClosestHit<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Bullet's default ray test against convex shapes is off by centimetres; wheel rays need the exact
// GJK cast, or the noise turns into suspension speed.
constexpr unsigned kExactConvexRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Collects one hit per collider, the nearest. The closest fraction is left as it was, so a near
// hit does not cut off those farther along the ray.
struct AllRays : btCollisionWorld::RayResultCallback {
    struct Found {
        Collider* collider;
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    explicit AllRays(LayerMask m) : mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Collider* c = HitCollider(r.m_collisionObject, ChildIndex(r.m_localShapeInfo), mask);
        if (c == nullptr) return m_closestHitFraction;
        // Bullet may give the normal in the object's own space; the basis turns it into world
        // space.
        const btVector3 normal =
            normalInWorld
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mesh or a compound can report the same collider several times: fractions 0.4 and then
        // 0.2 leave a single entry at 0.2.
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const Found& f) { return f.collider == c; });
        if (it == found.end()) {
            found.push_back({c, r.m_collisionObject, r.m_hitFraction, normal});
        } else if (r.m_hitFraction < it->fraction) {
            *it = {c, r.m_collisionObject, r.m_hitFraction, normal};
        }
        return m_closestHitFraction;
    }
    LayerMask mask;
    std::vector<Found> found;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& q, LayerMask m) : query(q), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points that are close but still apart. Exactly zero counts as
        // touching.
        if (p.getDistance() > 0) return 0;
        // The query object can come as either side, so the other side and its index are picked by
        // comparing addresses.
        const bool aIsQuery = a->getCollisionObject() == &query;
        const btCollisionObject* other =
            aIsQuery ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = HitCollider(other, aIsQuery ? indexB : indexA, mask);
        // One collider can give several contact points but is listed once.
        if (c != nullptr && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }
    const btCollisionObject& query;
    LayerMask mask;
    std::vector<Collider*> found;
};

// The running world, synced, or null when nothing physical exists yet.
PhysicsWorld::Impl* QueryWorld() {
    // Looks a world up without creating one, so callers treat null as nothing to hit. The sync
    // comes before the world is handed out, so that a query sees changes made since the last step.
    auto* world = Engine::FindSystem<PhysicsWorld>();
    if (world == nullptr) return nullptr;
    world->Sync();
    return &world->Internals();
}

// A usable ray: a unit direction and a finite length; false for a zero direction or length.
bool PrepareRay(Vec3& direction, float& maxDistance) {
    // Both arguments are changed in place: (0, 0, 5) with an infinite length becomes (0, 0, 1) and
    // 2000. The negated comparison also turns away a NaN length.
    direction = direction.Normalized();
    if (direction == Vec3::Zero() || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

}  // namespace

Vec3 Physics::Gravity() {
    return detail::Settings().gravity;
}
void Physics::SetGravity(Vec3 gravity) {
    detail::Settings().gravity = gravity;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerInRange(a) || !LayerInRange(b)) {
        Log::Error(fmt::format("IgnoreLayerCollision: layers {} and {} must be in 0..31", a, b));
        return;
    }
    auto& matrix = detail::Settings().collidesWith;
    // The matrix is kept symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    // Equal layers just set the same bit twice.
    const auto set = [&](int from, int to) {
        LayerMask& row = matrix[static_cast<size_t>(from)];
        row = ignore ? row & ~Layers::MaskOf(to) : row | Layers::MaskOf(to);
    };
    set(a, b);
    set(b, a);
    // A running world has to be told which layers changed; without one, the settings alone hold
    // the change.
    if (auto* world = Engine::FindSystem<PhysicsWorld>()) world->Internals().MatrixChanged(a, b);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Without this test an out-of-range layer would read as ignored, since CollisionMask gives 0
    // for it.
    if (!LayerInRange(a) || !LayerInRange(b)) return false;
    return (CollisionMask(a) & Layers::MaskOf(b)) == 0;
}

LayerMask Physics::CollisionMask(int layer) {
    return LayerInRange(layer) ? detail::Settings().collidesWith[static_cast<size_t>(layer)] : 0;
}

namespace {

// The nearest hit along a ray; `exact` takes Bullet's exact (and slower) cast against convex
// shapes.
bool ClosestRayHit(const Rigidbody* ignore, bool exact, Vec3 origin, Vec3 direction,
                   RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    // `hit` is written only when something is found, so callers must check the result before
    // reading it.
    PhysicsWorld::Impl* world = QueryWorld();
    if (world == nullptr || !PrepareRay(direction, maxDistance)) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    ClosestRay cb(from, to, layerMask, ignore);
    if (exact) cb.m_flags |= kExactConvexRays;
    world->Rays().ClosestRayTest(world->World(), world->Objects(), from, to, cb, layerMask,
                                 PhysicsWorld::Impl::ObjectOf(ignore));
    if (cb.collider == nullptr || !cb.hasHit()) return false;
    // The direction has unit length, so the fraction times the clipped length is the distance:
    // 0.25 of a 40 unit ray is 10. An unclipped infinite length would make the distance infinite.
    hit = MakeHit(*cb.collider, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * maxDistance);
    return true;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    return ClosestRayHit(nullptr, true, origin, direction, hit, maxDistance, layerMask);
}

// Leaves the exact flag unset, unlike Raycast, so the two may differ slightly on convex shapes. A
// null body leaves nothing out.
bool Physics::RaycastIgnoring(const Rigidbody* ignore, Vec3 origin, Vec3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask layerMask) {
    return ClosestRayHit(ignore, false, origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Impl* world = QueryWorld();
    if (world == nullptr || !PrepareRay(direction, maxDistance)) return hits;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    AllRays cb(layerMask);
    cb.m_flags |= kExactConvexRays;
    world->World().rayTest(from, to, cb);
    // AllRays keeps only fractions, so the hit point is found by interpolating along the ray.
    for (const AllRays::Found& f : cb.found) {
        hits.push_back(MakeHit(*f.collider, f.object, from.lerp(to, f.fraction), f.normal,
                               f.fraction * maxDistance));
    }
    // Hits are gathered in whatever order Bullet visits the objects. Creation order settles equal
    // distances, so the result does not depend on that visit.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->CreationOrder() < b.collider->CreationOrder();
    });
    return hits;
}

// The distance is how far the sphere's centre travels, while the point lies at the contact. A
// sphere of radius 0.5 sent straight at a wall 10 away reports about 9.5. A zero, negative or NaN
// radius finds nothing.
bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, LayerMask layerMask) {
    PhysicsWorld::Impl* world = QueryWorld();
    if (world == nullptr || !PrepareRay(direction, maxDistance) || !(radius > 0)) return false;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    const btSphereShape sphere(radius);
    ClosestSweep cb(from, to, layerMask);
    world->World().convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), cb);
    if (cb.collider == nullptr || !cb.hasHit()) return false;
    hit = MakeHit(*cb.collider, cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * maxDistance);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask layerMask) {
    PhysicsWorld::Impl* world = QueryWorld();
    if (world == nullptr || !(radius > 0)) return {};
    // The shape is declared before the object that points to it, so it outlives that object. The
    // query object is never added to the world; contactTest takes it as an argument.
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Overlaps cb(query, layerMask);
    world->World().contactTest(&query, cb);
    // Sorted by creation order, since the order in which contacts are found depends on Bullet's
    // internal layout.
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    return cb.found;
}

// Queries sync by themselves; this is for code that needs the world up to date without making one.
// It does nothing when there is no world.
void Physics::SyncTransforms() {
    if (auto* world = Engine::FindSystem<PhysicsWorld>()) world->Sync();
}

}  // namespace eng
