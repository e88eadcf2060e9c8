/*
 * Keeps a Bullet world in step with the engine's entities. Changes to colliders and bodies are
 * only noted when they happen; Sync turns them into Bullet objects through Flush, then pushes the
 * poses of transforms moved by code. Step runs Sync first, applies gravity and drag, lets Bullet
 * advance once, writes the poses of moving bodies back to their transforms and updates the
 * contacts last. objects_ owns the Bullet objects, while colliders and rigidbodies hold plain
 * pointers that Drop and the destructor clear. Group, mask and collision flags are read when an
 * object is inserted, so changing them means taking it out and putting it back.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"

namespace eng {

using detail::FromBt;
using detail::ObjectKind;
using detail::PhysicsObject;
using detail::ToBt;

namespace {

// Below these speeds (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Compound children carry their collider's layer in the user index, so children of one body on
// different layers are filtered one by one.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const int la = a->getUserIndex();
    const int lb = b->getUserIndex();
    // A negative index means the shape carries no layer, as with Bullet's default of -1, and such
    // a shape is let through. One lookup is enough below because the collision matrix is
    // symmetric.
    if (la < 0 || lb < 0) return true;
    return (Physics::CollisionMask(la) & Layers::MaskOf(lb)) != 0;
}

// Contacts with a triangle mesh take the mesh's smooth normal at inner edges.
bool SmoothMeshEdges(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                     const btCollisionObjectWrapper* b, int partB, int indexB) {
    // Bullet's helper wants the triangle's side first, hence b before a; it leaves the point alone
    // when b's shape is not a triangle. Bullet calls this only for objects flagged
    // CF_CUSTOM_MATERIAL_CALLBACK, which MakeColliderObject sets for shapes that have edge data.
    btAdjustInternalEdgeContacts(point, b, a, partB, indexB);
    return true;
}

// The two combine modes share user index 3: friction in bits 0-3, bounce in bits 4-7. Friction
// mode 2 with bounce mode 3 is stored as 2 + 3 * 16 = 50, and 50 & 15 gives 2 back while 50 >> 4
// gives 3. ApplyMaterial must pack them the same way, and a mode has to stay below 16.
MaterialCombine FrictionMode(const btCollisionObject* o) {
    return static_cast<MaterialCombine>(o->getUserIndex3() & 0xF);
}
MaterialCombine BounceMode(const btCollisionObject* o) {
    return static_cast<MaterialCombine>((o->getUserIndex3() >> 4) & 0xF);
}
// Replaces Bullet's own rule of multiplying the two values, so that each object's combine mode has
// a say.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return CombineMaterialValue(a->getFriction(), FrictionMode(a), b->getFriction(),
                                FrictionMode(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return CombineMaterialValue(a->getRestitution(), BounceMode(a), b->getRestitution(),
                                BounceMode(b));
}

void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& m) {
    object.setFriction(m.dynamicFriction);
    object.setRestitution(m.bounciness);
    object.setUserIndex3(static_cast<int>(m.frictionCombine) |
                         (static_cast<int>(m.bounceCombine) << 4));
}

// Drops the sign of a mirrored scale, so shapes are built with sizes that are not negative: (-2,
// 1, 1) becomes (2, 1, 1).
Vec3 AbsScale(const Transform& t) {
    const Vec3 s = t.LossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Inertia about the body's centre for one child: its own, turned into the body frame (diagonal
// kept), plus the parallel-axis term.
btVector3 ChildInertia(const btCollisionShape& shape, const btTransform& pose, btScalar mass) {
    btVector3 own;
    shape.calculateLocalInertia(mass, own);
    const btMatrix3x3& r = pose.getBasis();
    const btVector3& d = pose.getOrigin();
    btVector3 out;
    for (int k = 0; k < 3; ++k) {
        btScalar sum = 0;
        for (int j = 0; j < 3; ++j)
            sum += r[k][j] * r[k][j] * own[j];
        // The offset adds nothing about the axis it lies along. With a mass of 2 and d = (3, 0, 0)
        // the extra is 2 * (9 - 9) = 0 about x and 2 * 9 = 18 about y and z.
        out[k] = sum + mass * (d.length2() - d[k] * d[k]);
    }
    return out;
}

// The volume of the shape's bounding box, used only as a weight between the colliders of one body.
// A sphere of radius 0.5 therefore counts as 1, not 0.52. The floor keeps a flat shape from
// weighing nothing, so a body with at least one shape has a total above zero to divide by.
btScalar ShapeVolume(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 e = hi - lo;
    return std::max(e.x() * e.y() * e.z(), btScalar(1e-6));
}

}  // namespace

// ---- the system ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::GetOrAddSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep() {
    impl_->Step(Time::FixedDeltaTime());
}
void PhysicsWorld::LayerChanged(Entity& entity) {
    impl_->LayerChanged(entity);
}
void PhysicsWorld::Sync() {
    impl_->Sync();
}
void PhysicsWorld::AddBody(Rigidbody& body) {
    impl_->AddBody(body);
}
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    impl_->RemoveBody(body);
}
void PhysicsWorld::BodyChanged(Rigidbody& body) {
    impl_->BodyChanged(body);
}
void PhysicsWorld::ColliderChanged(Collider& collider) {
    impl_->ColliderChanged(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
    impl_->RemoveCollider(collider);
}

// ---- objects ---------------------------------------------------------------------------------

bool StaticPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Bullet uses this callback in place of its own group and mask test, so the test is repeated
    // here. Both sides must accept each other.
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // Two static objects never form a pair. A trigger under a body is flagged kinematic instead of
    // static, so it still pairs with static colliders.
    return !(oa->isStaticObject() && ob->isStaticObject());
}

PhysicsWorld::Impl::Impl() {
    world_.getPairCache()->setOverlapFilterCallback(&pairFilter_);
    // Only active objects need their boxes worked out each step; a static one moved by code gets
    // its box when its pose is pushed.
    world_.setForceUpdateAllAabbs(false);
    // Pairs are then searched for in the broadphase's own collide pass, not each time a box is
    // added or moved.
    broadphase_.m_deferedcollide = true;
    boxMesh_.Install(dispatcher_, config_, &rays_);
    triggerBox_.Install(dispatcher_, config_);
    // These four callbacks are globals of Bullet, shared by every world in the process. They can
    // hold no world of their own, so they work from the shapes, the objects and the global
    // collision matrix.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gContactAddedCallback = &SmoothMeshEdges;
    gravity_ = Physics::Gravity();
    world_.setGravity(ToBt(gravity_));
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world, so their pointers are cleared, but only where they still
    // point at this object. Drop is not used because it would erase from objects_ during the loop.
    for (const auto& object : objects_) {
        Extract(*object);
        if (Rigidbody* rb = object->rigidbody.Get();
            rb != nullptr && rb->runtime_.object == object.get()) {
            rb->runtime_.object = nullptr;
        }
        for (const Handle<Collider>& h : object->colliders) {
            if (Collider* c = h.Get(); c != nullptr && c->runtime_.object == object.get())
                c->runtime_.object = nullptr;
        }
    }
}

PhysicsObject& PhysicsWorld::Impl::Create(ObjectKind kind, Entity& entity) {
    // Sync skips its scan when the count of watched moves is unchanged, so a transform that was
    // not watched could move without its object following.
    entity.GetTransform().Watch();
    objects_.push_back(std::make_unique<PhysicsObject>(kind, nextSerial_++, entity));
    // The reference stays valid as objects_ grows, because the vector moves the unique_ptrs and
    // not the objects they own. Bullet user pointers and component pointers rely on this.
    return *objects_.back();
}

void PhysicsWorld::Impl::Insert(PhysicsObject& object) {
    if (object.inWorld) return;
    object.RefreshLayers();
    const int group = static_cast<int>(object.group);
    const int mask = static_cast<int>(object.mask);
    if (btRigidBody* body = object.Body()) {
        // Bullet decides here whether the body joins its list of moving bodies, going by the
        // static flag. Mass and collision flags must therefore be final before insertion.
        world_.addRigidBody(body, group, mask);
    } else {
        world_.addCollisionObject(object.object.get(), group, mask);
        // Widened by the contact distance as every box the world works out, once and for all for
        // an object that never moves on its own.
        world_.updateSingleAabb(object.object.get());
    }
    object.inWorld = true;
    ObjectsChanged(object);
}

void PhysicsWorld::Impl::Extract(PhysicsObject& object) {
    if (!object.inWorld) return;
    if (btRigidBody* body = object.Body()) {
        world_.removeRigidBody(body);
    } else {
        world_.removeCollisionObject(object.object.get());
    }
    object.inWorld = false;
    ObjectsChanged(object);
}

void PhysicsWorld::Impl::ObjectsChanged(const PhysicsObject& object) {
    if (object.kind == ObjectKind::Static) {
        rays_.StaticsChanged();
    } else {
        rays_.OthersChanged();
    }
}

// Taking an object out and back in drops its cached pairs, so a new filter applies at once.
void PhysicsWorld::Impl::Refile(PhysicsObject& object) {
    if (!object.inWorld) return;
    Extract(object);
    Insert(object);
}

void PhysicsWorld::Impl::Drop(PhysicsObject& object) {
    Extract(object);
    if (Rigidbody* rb = object.rigidbody.Get(); rb != nullptr && rb->runtime_.object == &object) {
        rb->runtime_.object = nullptr;
    }
    for (const Handle<Collider>& h : object.colliders) {
        if (Collider* c = h.Get(); c != nullptr && c->runtime_.object == &object)
            c->runtime_.object = nullptr;
    }
    // Destroys the object, so the reference passed in is dead from here on. This has to come after
    // the loops above, which still read its handles.
    std::erase_if(objects_, [&](const auto& o) { return o.get() == &object; });
}

const btCollisionObject* PhysicsWorld::Impl::ObjectOf(const Rigidbody* body) {
    const PhysicsObject* o = body != nullptr ? body->runtime_.object : nullptr;
    return o != nullptr ? o->object.get() : nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (rb.runtime_.object != nullptr) return;
    PhysicsObject& o = Create(ObjectKind::Body, rb.GetEntity());
    o.rigidbody = &rb;
    // Bullet does not add a rigid body without a shape, so a body with no colliders falls back to
    // this one. The mass and inertia given here are placeholders until RebuildBody sets the real
    // ones.
    o.emptyShape = std::make_unique<btEmptyShape>();
    const btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, o.emptyShape.get(),
                                                        ToBt(Vec3::One() * rb.mass_ * 0.1f));
    o.object = std::make_unique<btRigidBody>(info);
    o.object->setUserPointer(&o);
    // RebuildBody finds the object through this pointer, so it must be set first.
    rb.runtime_.object = &o;
    RebuildBody(rb);
    // Colliders that were static until now join the body at the next sync.
    for (Collider* c : rb.GetEntity().GetComponentsInChildren<Collider>())
        ColliderChanged(*c);
    BodyChanged(rb);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    PhysicsObject* o = rb.runtime_.object;
    if (o == nullptr) return;
    // Inactive children are included, so no collider keeps this body as its owner. Those that stay
    // active get objects of their own at the next flush.
    for (Collider* c : rb.GetEntity().GetComponentsInChildren<Collider>(true)) {
        if (c->runtime_.owner == &rb) c->runtime_.owner.Reset();
        ColliderChanged(*c);
    }
    Drop(*o);
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    if (c.runtime_.object != nullptr) Drop(*c.runtime_.object);
    if (Rigidbody* owner = c.runtime_.owner.Get()) BodyChanged(*owner);
    c.runtime_.owner.Reset();
}

void PhysicsWorld::Impl::Flush() {
    // Refreshing a collider can mark bodies as changed, so colliders go first and the bodies they
    // touched are rebuilt in the same round. The loop goes on until neither list has anything
    // left.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        // The list is taken out before it is walked, so entries added meanwhile land in a fresh
        // list and do not disturb the iteration.
        const auto colliders = std::move(dirtyColliders_);
        dirtyColliders_.clear();
        for (const Handle<Collider>& h : colliders) {
            if (Collider* c = h.Get()) RefreshCollider(*c);
        }
        auto bodies = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        std::vector<Rigidbody*> unique;
        for (const Handle<Rigidbody>& h : bodies) {
            Rigidbody* rb = h.Get();
            // A body marked several times, say by four colliders of one car, is rebuilt once.
            // Handles of destroyed bodies give null and are passed over.
            if (rb != nullptr && std::find(unique.begin(), unique.end(), rb) == unique.end()) {
                unique.push_back(rb);
            }
        }
        for (Rigidbody* rb : unique) {
            if (rb->runtime_.object != nullptr) RebuildBody(*rb);
        }
    }
}

void PhysicsWorld::Impl::RefreshCollider(Collider& c) {
    if (c.runtime_.object != nullptr) Drop(*c.runtime_.object);
    // The old owner is told before the link is cut, so it rebuilds without this collider even when
    // the collider now belongs to another body or to none.
    if (Rigidbody* owner = c.runtime_.owner.Get()) BodyChanged(*owner);
    c.runtime_.owner.Reset();
    if (!c.IsActiveAndEnabled()) return;
    Rigidbody* attached = c.AttachedRigidbody();
    // A trigger gets its own object even under a body; only solid colliders become part of the
    // body's compound.
    if (c.IsTrigger() || attached == nullptr) {
        MakeColliderObject(c, attached);
    } else {
        BodyChanged(*attached);
    }
}

void PhysicsWorld::Impl::MakeColliderObject(Collider& c, Rigidbody* attached) {
    detail::ShapeParts parts = c.BuildShape(AbsScale(c.GetTransform()), false);
    // A collider that yields no shape gets no object at all, so nothing can touch it or hit it.
    if (!parts.shape) return;
    PhysicsObject& o =
        Create(c.IsTrigger() ? ObjectKind::Trigger : ObjectKind::Static, c.GetEntity());
    o.colliders = {Handle<Collider>(&c)};
    o.rigidbody = attached;
    o.offset = btTransform(btQuaternion::getIdentity(), ToBt(parts.centre));
    o.object = std::make_unique<btCollisionObject>();
    o.object->setCollisionShape(parts.shape.get());
    o.parts.push_back(std::move(parts));
    o.object->setUserPointer(&o);
    ApplyMaterial(*o.object, c.Material());
    int flags = o.object->getCollisionFlags();
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (o.parts.front().edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.IsTrigger() && attached != nullptr) {
        // Moves with its body, so it must be tested against static colliders too.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        o.object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // As Bullet files its static bodies: never active, so its box is not worked out again
        // each step (a move by code pushes it).
        o.object->setActivationState(ISLAND_SLEEPING);
    }
    o.object->setCollisionFlags(flags);
    o.object->setWorldTransform(o.PoseFromTransform());
    o.transformVersion = c.GetTransform().Version();
    c.runtime_.object = &o;
    Insert(o);
}

// Builds the compound anew from the active, solid colliders attached to this body. Needs
// runtime_.object to be set. Entry i of poses, volumes, o.parts and o.colliders describes the same
// child, which is how a child index from Bullet leads back to its collider.
void PhysicsWorld::Impl::RebuildBody(Rigidbody& rb) {
    PhysicsObject& o = *rb.runtime_.object;
    btRigidBody& body = *o.Body();
    std::vector<Collider*> found;
    for (Collider* c : rb.GetEntity().GetComponentsInChildren<Collider>()) {
        if (c->IsActiveAndEnabled() && !c->IsTrigger() && c->AttachedRigidbody() == &rb) {
            found.push_back(c);
        }
    }
    // Colliders that left the body lose their owner link, unless they already belong to someone
    // else.
    for (const Handle<Collider>& h : o.colliders) {
        Collider* c = h.Get();
        if (c != nullptr && c->runtime_.owner == &rb &&
            std::find(found.begin(), found.end(), c) == found.end()) {
            c->runtime_.owner.Reset();
        }
    }

    Extract(o);
    // The body must let go of the compound before it is freed, and the compound holds plain
    // pointers to the shapes in parts, so it goes before them.
    body.setCollisionShape(o.emptyShape.get());
    o.compound.reset();
    o.parts.clear();
    o.colliders.clear();

    const Transform& t = rb.GetTransform();
    const Vec3 bodyPos = t.Position();
    const Quat invRot = Quat::Inverse(t.Rotation());
    std::vector<btTransform> poses;
    std::vector<btScalar> volumes;
    btVector3 weighted(0, 0, 0);
    btScalar totalVolume = 0;
    for (Collider* c : found) {
        // The collider may have stood alone as a static object until now; left in place, it would
        // collide with its own body.
        if (c->runtime_.object != nullptr) Drop(*c->runtime_.object);
        // Set even if no shape comes out below, so a later change to the collider still leads back
        // to this body.
        c->runtime_.owner = &rb;
        detail::ShapeParts parts = c->BuildShape(AbsScale(c->GetTransform()), true);
        if (!parts.shape) continue;
        const Transform& ct = c->GetTransform();
        const Vec3 centre = ct.Position() + ct.Rotation() * parts.centre;
        // Position and turn relative to the body, without its scale, as the centre is already
        // scaled. For an unrotated body at (10, 0, 0), a collider centred at (12, 1, 0) lands at
        // (2, 1, 0).
        poses.emplace_back(ToBt(invRot * ct.Rotation()), ToBt(invRot * (centre - bodyPos)));
        volumes.push_back(ShapeVolume(*parts.shape));
        weighted += poses.back().getOrigin() * volumes.back();
        totalVolume += volumes.back();
        o.parts.push_back(std::move(parts));
        o.colliders.emplace_back(c);
    }

    // The mean of the child centres weighted by volume: volumes 2 and 1 at x = 0 and x = 3 give (0
    // + 3) / 3 = 1.
    btVector3 com = totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0);
    if (rb.customCentre_) {
        com = ToBt(invRot * (t.TransformPoint(rb.centreOfMass_) - bodyPos));
    } else {
        // Stores the computed centre in the entity's local space, the same space a custom centre
        // is given in.
        rb.centreOfMass_ = t.InverseTransformPoint(bodyPos + t.Rotation() * FromBt(com));
    }
    o.offset = btTransform(btQuaternion::getIdentity(), com);

    o.inertiaPerKg = btVector3(0.1f, 0.1f, 0.1f);
    if (!o.parts.empty()) {
        o.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(o.parts.size()));
        btVector3 inertia(0, 0, 0);
        for (size_t i = 0; i < o.parts.size(); ++i) {
            // Bullet takes a body's origin as its centre of mass, so children are shifted by it.
            // PoseFromTransform and PullTransform account for the same shift through o.offset.
            const btTransform child(poses[i].getBasis(), poses[i].getOrigin() - com);
            o.compound->addChildShape(child, o.parts[i].shape.get());
            // Each child gets its share of 1 kg, 2/3 and 1/3 for volumes 2 and 1. ApplySettings
            // multiplies the sum by the real mass, so a new mass alone needs no new compound.
            inertia += ChildInertia(*o.parts[i].shape, child, volumes[i] / totalVolume);
        }
        o.inertiaPerKg = inertia;
        body.setCollisionShape(o.compound.get());
        // Bullet keeps friction and restitution per object, so the first collider's material
        // stands for the whole body.
        if (const Collider* first = o.colliders.front().Get())
            ApplyMaterial(body, first->Material());
    }
    const btTransform pose = o.PoseFromTransform();
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    o.transformVersion = t.Version();
    // The body is still out of the world here, so ApplySettings leaves it out and the Insert below
    // puts it in, with its shape, pose and flags all final. The pose comes first because the
    // world-space inertia is worked out from it.
    ApplySettings(rb);
    Insert(o);
    body.activate(true);
}

void PhysicsWorld::Impl::ApplySettings(Rigidbody& rb) {
    PhysicsObject& o = *rb.runtime_.object;
    btRigidBody& body = *o.Body();
    const bool wasIn = o.inWorld;
    Extract(o);
    int flags = body.getCollisionFlags();
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks a massless body static; a kinematic one must stay in the moving list.
        flags = (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // A mass above zero makes setMassProps clear the static flag, so only the kinematic one is
        // cleared by hand.
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.mass_, o.inertiaPerKg * rb.mass_);
        // Bullet's plain setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that
        // was kinematic must be forced back or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    const uint32_t c = rb.constraints_;
    // A frozen axis gets factor 0 and a free one 1: freezing only position Y gives (1, 0, 1).
    const auto factor = [c](uint32_t bit) { return (c & bit) != 0 ? btScalar(0) : btScalar(1); };
    body.setLinearFactor(
        {factor(kFreezePositionX), factor(kFreezePositionY), factor(kFreezePositionZ)});
    body.setAngularFactor(
        {factor(kFreezeRotationX), factor(kFreezeRotationY), factor(kFreezeRotationZ)});
    // Drag is applied by the world each step, with the engine's own formula.
    body.setDamping(0, 0);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (wasIn) Insert(o);
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::Impl::PushTransform(PhysicsObject& o) {
    const Entity* e = o.entity.Get();
    if (e == nullptr) return;
    const uint64_t version = e->GetTransform().Version();
    // An unchanged version means the object already has this pose. PullTransform records the
    // version it wrote, so a pose that came from Bullet is not mistaken for a teleport.
    if (version == o.transformVersion) return;
    o.transformVersion = version;
    const btTransform pose = o.PoseFromTransform();
    o.object->setWorldTransform(pose);
    if (o.kind == ObjectKind::Static) rays_.StaticsChanged();
    // A kinematic body keeps its old interpolation pose, because Bullet derives its velocity from
    // the distance between that and the new pose.
    if (btRigidBody* body = o.Body(); body != nullptr && !body->isKinematicObject()) {
        // A teleport: no sweep from the old pose, velocity kept.
        body->setInterpolationWorldTransform(pose);
        body->activate(true);
    }
    if (!o.inWorld) return;
    world_.updateSingleAabb(o.object.get());
    if (o.kind != ObjectKind::Static) rays_.BoxesMoved();
}

void PhysicsWorld::Impl::PullTransform(PhysicsObject& o) {
    btRigidBody* body = o.Body();
    Rigidbody* rb = o.rigidbody.Get();
    // Sleeping bodies have not moved, so their transforms are left alone and their versions do not
    // rise.
    if (body == nullptr || rb == nullptr || body->isKinematicObject() || !body->isActive()) return;
    const btVector3 w = body->getAngularVelocity();
    if (w.length() > rb->maxAngularVelocity_) {
        body->setAngularVelocity(w * (rb->maxAngularVelocity_ / w.length()));
    }
    // Goes from the centre of mass back to the entity's origin. With an offset of (0, 0.5, 0), an
    // unrotated body at (0, 2.5, 0) puts the entity at (0, 2, 0).
    const btTransform pose = body->getWorldTransform() * o.offset.inverse();
    Transform& t = rb->GetTransform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    o.transformVersion = t.Version();
}

void PhysicsWorld::Impl::Sync() {
    // Queries sync too (each wheel ray): nothing to do when nothing was added or changed and no
    // object's transform has moved. Every object's entity is watched.
    if (dirtyColliders_.empty() && dirtyBodies_.empty() &&
        Transform::WatchedMovesSoFar() == syncedMoves_)
        return;
    Flush();
    if (Transform::WatchedMovesSoFar() == syncedMoves_) return;
    for (const auto& o : objects_)
        PushTransform(*o);
    syncedMoves_ = Transform::WatchedMovesSoFar();
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
    const Vec3 gravity = Physics::Gravity();
    const bool gravityChanged = gravity != gravity_;
    gravity_ = gravity;
    if (gravityChanged) world_.setGravity(ToBt(gravity));
    for (const auto& o : objects_) {
        btRigidBody* body = o->Body();
        const Rigidbody* rb = o->rigidbody.Get();
        if (o->kind != ObjectKind::Body || body == nullptr || rb == nullptr) continue;
        // Bullet's world passes new gravity on only to bodies that are awake; this reaches the
        // sleeping ones as well.
        if (gravityChanged && rb->useGravity_) body->setGravity(ToBt(gravity));
        if (!body->isKinematicObject() && body->isActive()) {
            // Dividing can slow a body but never turn it round, however large the drag. With drag
            // 1 and a step of 0.02 s, 10 m/s becomes 10 / 1.02, about 9.8.
            body->setLinearVelocity(body->getLinearVelocity() / (1 + rb->drag_ * dt));
            body->setAngularVelocity(body->getAngularVelocity() / (1 + rb->angularDrag_ * dt));
        }
        // Taken after drag and before the solver changes anything, so contacts can be judged by
        // the speed at which the bodies met.
        o->linearBefore = body->getLinearVelocity();
        o->angularBefore = body->getAngularVelocity();
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    Sync();
    // The cars' contacts with the track read the grid of its triangles.
    rays_.Refresh(objects_);
    PrepareBodies(dt);
    // With 0 substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating poses.
    world_.stepSimulation(dt, 0);
    rays_.BoxesMoved();
    const uint64_t movesBeforePull = Transform::WatchedMovesSoFar();
    for (const auto& o : objects_) {
        if (o->kind == ObjectKind::Body) PullTransform(*o);
    }
    // Poses just pulled are in step with Bullet by construction.
    if (syncedMoves_ == movesBeforePull) syncedMoves_ = Transform::WatchedMovesSoFar();
    contacts_.Update(dispatcher_);
}

// ---- layers ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::LayerChanged(const Entity& entity) {
    for (const auto& o : objects_) {
        const bool involved =
            std::any_of(o->colliders.begin(), o->colliders.end(), [&](const Handle<Collider>& h) {
                const Collider* c = h.Get();
                // Compares the collider's own entity, so a layer change on a child refiles the
                // body whose compound holds that child.
                return c != nullptr && &c->GetEntity() == &entity;
            });
        if (involved) Refile(*o);
    }
}

void PhysicsWorld::Impl::MatrixChanged(int a, int b) {
    const LayerMask touched = Layers::MaskOf(a) | Layers::MaskOf(b);
    for (const auto& o : objects_) {
        // Only objects with a shape on one of the two layers can have a changed mask. For layers 3
        // and 5, touched is 8 + 32 = 40. Refile leaves objects_ itself unchanged, so calling it
        // inside the loop is fine.
        if ((o->group & touched) != 0) Refile(*o);
    }
}

}  // namespace eng
