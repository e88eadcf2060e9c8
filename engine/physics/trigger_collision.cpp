/*
 * Answers box against box pairs that involve an object without contact response by a plain overlap
 * test, in place of Bullet's contact generation. Install keeps Bullet's own create functions and
 * registers replacements for three pairings of box and compound. When a pair needs an algorithm,
 * the replacement picks TriggerBoxAlgorithm if one object is a trigger and both sides come down to
 * a single box; otherwise it passes the request on to Bullet's function. The algorithm then runs a
 * separating axis test at each dispatch and leaves either one nominal contact or an empty
 * manifold.
 */
#include "engine/physics/trigger_collision.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cmath>

namespace eng::detail {

namespace {

// Bullet still finds contacts for an object with this flag but applies no response to them, which
// is why a nominal contact will do for such a pair.
bool IsTrigger(const btCollisionObject& object) {
    return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A box side: the shape itself, or the one box of a compound with its pose.
bool IsBoxSide(const btCollisionShape& shape) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
    if (!shape.isCompound()) return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    // The count is tested first, so an empty compound is turned down before its child 0 is looked
    // up.
    return compound.getNumChildShapes() == 1 &&
           compound.getChildShape(0)->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

struct Side {
    const btBoxShape* box;
    btTransform pose;
    bool child;  // a compound's child 0
};

// Call this only for a shape IsBoxSide accepts: the casts are unchecked, and a compound must have
// a box as child 0.
Side SideOf(const btCollisionObjectWrapper& wrap) {
    const btCollisionShape& shape = *wrap.getCollisionShape();
    if (!shape.isCompound())
        return {static_cast<const btBoxShape*>(&shape), wrap.getWorldTransform(), false};
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    return {static_cast<const btBoxShape*>(compound.getChildShape(0)),
            wrap.getWorldTransform() * compound.getChildTransform(0), true};
}

// Whether two boxes overlap: none of the fifteen axes of the pair separates them.
bool BoxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b,
                  const btVector3& hb) {
    // Against parallel edges, whose cross products are nearly zero.
    constexpr btScalar kParallel = 1e-6f;
    // With everything in a's frame, row i of r is a's axis i seen against b's axes, and column j
    // is b's axis j.
    const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());  // b's axes in a's frame
    const btVector3 t = a.getBasis().transpose() * (b.getOrigin() - a.getOrigin());
    btMatrix3x3 abs;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            abs[i][j] = std::abs(r[i][j]) + kParallel;
    }
    for (int i = 0; i < 3; ++i) {
        // Example for a's axes: aligned boxes with half extents of 0.5 reach about 1.0 together,
        // so centres 1.2 apart on x are separated and centres 0.9 apart are not. The comparison is
        // strict, so boxes that just touch count as overlapping.
        if (std::abs(t[i]) > ha[i] + hb.dot(abs[i])) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        const btScalar extent = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j];
        if (std::abs(along) > extent + hb[j]) return false;
    }
    // The last nine axes are the cross products of a's axis i and b's axis j. They are not
    // normalised, as both sides of the comparison scale with the axis's length. For parallel edges
    // that length is nearly zero, and kParallel keeps the right side above the rounding noise on
    // the left, which could otherwise pass for a separation.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const btScalar ra = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j];
            const btScalar rb = hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
            if (std::abs(along) > ra + rb) return false;
        }
    }
    return true;
}

class TriggerBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // The manifold is taken from the dispatcher here, held for the algorithm's whole life and
    // given back in the destructor, so it exists even while the boxes are apart.
    TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1),
          manifold_(info.m_dispatcher1->getNewManifold(body0->getCollisionObject(),
                                                       body1->getCollisionObject())) {}

    ~TriggerBoxAlgorithm() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        const Side a = SideOf(*body0);
        const Side b = SideOf(*body1);
        result->setPersistentManifold(manifold_);
        // Nothing carries over from the last call. Clearing comes before the early return below,
        // so a pair that has parted or is filtered out ends up with no contacts.
        manifold_->clearManifold();
        const bool filtered = gCompoundChildShapePairCallback != nullptr &&
                              !gCompoundChildShapePairCallback(a.box, b.box);
        // btBoxShape stores its half extents less the collision margin; the ones with the margin
        // give the box its full size.
        if (filtered || !BoxesOverlap(a.pose, a.box->getHalfExtentsWithMargin(), b.pose,
                                      b.box->getHalfExtentsWithMargin()))
            return;
        // One point where they meet, just inside both, is all a trigger needs.
        if (a.child) result->setShapeIdentifiersA(-1, 0);
        // Part -1 with index 0 is how Bullet's compound algorithm names child 0, so contact
        // callbacks can tell which child was met.
        if (b.child) result->setShapeIdentifiersB(-1, 0);
        btVector3 normal = a.pose.getOrigin() - b.pose.getOrigin();
        // The normal points from b towards a, as Bullet expects. Centres that coincide give no
        // direction to normalise, so up is used instead.
        normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
        constexpr btScalar kDepth = 0.001f;
        // A negative distance means penetration. The depth is the same 0.001 for every overlap, so
        // it says nothing of how deep the boxes are in each other.
        result->addContactPoint(normal, (a.pose.getOrigin() + b.pose.getOrigin()) * 0.5f, -kDepth);
    }

    // The world steps discretely; no time of impact is ever asked for.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_;
};

// The dispatcher's pool holds algorithms up to the size of Bullet's own ones.
static_assert(sizeof(TriggerBoxAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

}  // namespace

btCollisionAlgorithm* TriggerBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // This choice is made once, when the algorithm is created, and not again at each
    // processCollision.
    const bool trigger =
        IsTrigger(*body0->getCollisionObject()) || IsTrigger(*body1->getCollisionObject());
    if (!trigger || !IsBoxSide(*body0->getCollisionShape()) ||
        !IsBoxSide(*body1->getCollisionShape()))
        return bullets->CreateCollisionAlgorithm(info, body0, body1);
    // The memory belongs to the dispatcher, which destroys the algorithm and takes the memory
    // back; it must not be deleted directly.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
    return new (memory) TriggerBoxAlgorithm(info, body0, body1);
}

void TriggerBoxCollision::Install(btCollisionDispatcher& dispatcher,
                                  btCollisionConfiguration& config) {
    constexpr int kBox = BOX_SHAPE_PROXYTYPE;
    constexpr int kCompound = COMPOUND_SHAPE_PROXYTYPE;
    // The originals are stored before the replacements are registered, as CreateCollisionAlgorithm
    // falls back on them. Box with compound and compound with box are kept apart because Bullet
    // has a separate, swapped function for the second order.
    boxBox_.bullets = config.getCollisionAlgorithmCreateFunc(kBox, kBox);
    compoundBox_.bullets = config.getCollisionAlgorithmCreateFunc(kCompound, kBox);
    boxCompound_.bullets = config.getCollisionAlgorithmCreateFunc(kBox, kCompound);
    // The dispatcher keeps these raw pointers, so the create functions must live as long as it may
    // create algorithms. Two compounds are not registered here and stay with Bullet's function,
    // even if each holds a single box.
    dispatcher.registerCollisionCreateFunc(kBox, kBox, &boxBox_);
    dispatcher.registerCollisionCreateFunc(kCompound, kBox, &compoundBox_);
    dispatcher.registerCollisionCreateFunc(kBox, kCompound, &boxCompound_);
}

}  // namespace eng::detail
