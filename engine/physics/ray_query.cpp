#include "engine/physics/ray_query.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/physics/physics_object.h"

namespace eng::detail {

namespace {

constexpr float kCellSize = 2;
// A triangle over more cells than this is tested by every ray instead.
constexpr int kMostCellsPerTriangle = 1024;
// A ray over more cells than this goes through the broadphase.
constexpr int kMostCellsPerRay = 512;
constexpr int kMostCells = 1 << 22;
// A triangle is filed under every cell its ground plan, widened by this much (plus a thousandth
// of its size), touches: far more than a ray's hit may lie outside a triangle's edges.
constexpr float kFootprintSlack = 0.05f;
constexpr float kHeightSlack = 0.05f;
// A ray's heights over a cell, widened against the rounding of the walk through the cells.
constexpr float kRaySlack = 0.01f;
// Far more than a cast against a convex shape may end outside the shape's box: the casts stop
// within a centimetre (the quick one) or a millimetre (the exact one) of the shape.
constexpr float kShapeSlack = 0.02f;
// Boxes this far apart on an axis are apart to the slab test whatever its rounding (a float's
// step is under half a millimetre within 4 km of the origin).
constexpr float kClearance = 0.01f;
constexpr uint32_t kNotTriangle = std::numeric_limits<uint32_t>::max();
// Room for the triangles under a box, made once: far more than a car lying on the track meets.
constexpr size_t kNearRoom = 256;

const btVector3 kZero(0, 0, 0);

// The whole number at or below a coordinate counted in cells, for any coordinate: far beyond
// the grid every cell lies outside it alike, so the count stops at ±2^24 rather than overflow
// (and NaN counts as far below).
int FloorCell(float cells) {
    constexpr float kFar = 1 << 24;
    const float c = cells > -kFar ? (cells < kFar ? cells : kFar) : -kFar;
    const int i = static_cast<int>(c);
    return c < static_cast<float>(i) ? i - 1 : i;
}

// The grid's cell along one axis that a coordinate lies in, or the nearest one.
int CellOf(float v, float origin, int limit) {
    return std::clamp(FloorCell((v - origin) / kCellSize), 0, limit - 1);
}

// The inverse direction, signs and length of a ray, as Bullet's broadphase and mesh trees take
// them.
struct Slabs {
    Slabs(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            inverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            signs[i] = inverse[i] < 0;
        }
        lambdaMax = direction.dot(to - from);
    }
    bool Meets(const btVector3& from, const btVector3& min, const btVector3& max) const {
        const btVector3 bounds[2] = {min - kZero, max - kZero};
        btScalar tmin = 1;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax);
    }
    btVector3 inverse;
    unsigned int signs[3] = {0, 0, 0};
    btScalar lambdaMax = 0;
};

bool IsIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (b[r][c] != (r == c ? btScalar(1) : btScalar(0))) return false;
        }
    }
    return t.getOrigin() == kZero;
}

bool IsIndexable(btCollisionObject& object) {
    if (object.getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    auto* shape = static_cast<btBvhTriangleMeshShape*>(object.getCollisionShape());
    return object.isStaticObject() && shape->getOptimizedBvh() != nullptr &&
           shape->getOptimizedBvh()->isQuantized() && IsIdentity(object.getWorldTransform());
}

// A triangle of a mesh as the mesh's tree hands it to a ray.
void ReadTriangle(btStridingMeshInterface& mesh, int part, int index, btVector3 out[3]) {
    const unsigned char* vertexBase = nullptr;
    int vertexCount = 0;
    PHY_ScalarType vertexType = PHY_FLOAT;
    int stride = 0;
    const unsigned char* indexBase = nullptr;
    int indexStride = 0;
    int faceCount = 0;
    PHY_ScalarType indexType = PHY_INTEGER;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, stride, &indexBase,
                                          indexStride, faceCount, indexType, part);
    const unsigned char* face = indexBase + index * indexStride;
    const btVector3& scaling = mesh.getScaling();
    for (int j = 2; j >= 0; --j) {
        const int vertex = indexType == PHY_SHORT
                               ? reinterpret_cast<const unsigned short*>(face)[j]
                               : static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j]);
        const unsigned char* at = vertexBase + vertex * stride;
        if (vertexType == PHY_FLOAT) {
            const auto* v = reinterpret_cast<const float*>(at);
            out[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
        } else {
            const auto* v = reinterpret_cast<const double*>(at);
            out[j] = btVector3(btScalar(v[0]) * scaling.getX(), btScalar(v[1]) * scaling.getY(),
                               btScalar(v[2]) * scaling.getZ());
        }
    }
    mesh.unLockReadOnlyVertexBase(part);
}

// Collects every object whose broadphase volume the ray meets and that the query wants.
struct BroadphaseCandidates : btBroadphaseRayCallback {
    BroadphaseCandidates(const Slabs& slabs, const btCollisionWorld::RayResultCallback& query)
        : result(query) {
        m_rayDirectionInverse = slabs.inverse;
        std::copy(std::begin(slabs.signs), std::end(slabs.signs), m_signs);
        m_lambda_max = slabs.lambdaMax;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (result.needsCollision(object->getBroadphaseHandle())) found.push_back(object);
        return true;
    }
    const btCollisionWorld::RayResultCallback& result;
    std::vector<btCollisionObject*> found;
};

// Whether the segment from `a` to `b` meets the box of half extents `half` round the origin.
bool SegmentMeetsBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    float enter = 0;
    float leave = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = b[i] - a[i];
        if (std::abs(d) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d;
        float t1 = (half[i] - a[i]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// Whether a ray can touch a shape where it is now: a box as the box it is, with its margin;
// anything else by its bounding box. A little more is allowed than the exact cast may end
// outside the shape.
bool ShapeMayTouch(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to) {
    const btVector3 slack(kShapeSlack, kShapeSlack, kShapeSlack);
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(shape);
        return SegmentMeetsBox(pose.invXform(from), pose.invXform(to),
                               box.getHalfExtentsWithMargin() + slack);
    }
    btVector3 min, max;
    shape.getAabb(pose, min, max);
    const btVector3 centre = (min + max) * btScalar(0.5);
    return SegmentMeetsBox(from - centre, to - centre, (max - min) * btScalar(0.5) + slack);
}

bool MayTouch(const btCollisionObject& object, const btVector3& from, const btVector3& to) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (!shape->isCompound()) return ShapeMayTouch(*shape, pose, from, to);
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        if (ShapeMayTouch(*compound->getChildShape(i), pose * compound->getChildTransform(i), from,
                          to))
            return true;
    }
    return false;
}

uint64_t SerialOf(const btCollisionObject* object) {
    return ObjectOf(object)->serial;
}

// Where a segment enters a box of half extents `half` round the origin: the fraction along it
// and the outward normal of the face it comes through. A segment that starts inside or on the
// box, or only grazes it, enters nothing, as Bullet's convex casts find nothing there either.
struct BoxEntry {
    btScalar fraction;
    btVector3 normal;
};
std::optional<BoxEntry> EnterBox(const btVector3& a, const btVector3& b, const btVector3& half) {
    btScalar enter = 0;
    btScalar leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = b[i] - a[i];
        if (d == btScalar(0)) {
            if (!(a[i] > -half[i] && a[i] < half[i])) return std::nullopt;
            continue;
        }
        const btScalar near = ((d > 0 ? -half[i] : half[i]) - a[i]) / d;
        const btScalar far = ((d > 0 ? half[i] : -half[i]) - a[i]) / d;
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (!(enter < leave)) return std::nullopt;
    }
    if (axis < 0) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[axis] = b[axis] > a[axis] ? btScalar(-1) : btScalar(1);
    return BoxEntry{enter, normal};
}

bool IsBox(const btCollisionShape& shape) {
    return shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// Boxes, and bodies made only of boxes (every car), are met exactly and at a fraction of the
// cost of Bullet's iterative convex cast.
bool AllBoxes(const btCollisionShape& shape) {
    if (!shape.isCompound()) return IsBox(shape);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!IsBox(*compound.getChildShape(i))) return false;
    }
    return compound.getNumChildShapes() > 0;
}

// Hands a box's hit to the query as Bullet's test of that shape would: a compound's child by its
// index, the normal in world space.
void TestBox(const btVector3& from, const btVector3& to, const btCollisionObject& object,
             const btBoxShape& box, const btTransform& pose, int child,
             btCollisionWorld::RayResultCallback& result) {
    const std::optional<BoxEntry> entry =
        EnterBox(pose.invXform(from), pose.invXform(to), box.getHalfExtentsWithMargin());
    if (!entry || !(entry->fraction < result.m_closestHitFraction)) return;
    btCollisionWorld::LocalShapeInfo shape;
    shape.m_shapePart = -1;
    shape.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult hit(&object, child >= 0 ? &shape : nullptr,
                                         pose.getBasis() * entry->normal, entry->fraction);
    result.addSingleResult(hit, true);
}

void TestBoxes(const btVector3& from, const btVector3& to, const btCollisionObject& object,
               btCollisionWorld::RayResultCallback& result) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (!shape.isCompound()) {
        TestBox(from, to, object, static_cast<const btBoxShape&>(shape), pose, -1, result);
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        TestBox(from, to, object, *static_cast<const btBoxShape*>(compound.getChildShape(i)),
                pose * compound.getChildTransform(i), i, result);
    }
}

// The ray test against one object where it is now: our own for boxes, Bullet's for the rest.
void TestObject(const btVector3& from, const btVector3& to, btCollisionObject& object,
                btCollisionWorld::RayResultCallback& result) {
    if (AllBoxes(*object.getCollisionShape())) {
        TestBoxes(from, to, object, result);
        return;
    }
    btTransform fromTransform;
    fromTransform.setIdentity();
    fromTransform.setOrigin(from);
    btTransform toTransform;
    toTransform.setIdentity();
    toTransform.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, &object, object.getCollisionShape(),
                                    object.getWorldTransform(), result);
}

// Which side of a triangle's plane a point is on, by the same operations as Bullet's triangle
// test.
btScalar PlaneSide(const btVector3& normal, btScalar distance, const btVector3& point) {
    btScalar side = normal.dot(point);
    side -= distance;
    return side;
}

}  // namespace

struct RayIndex::Mesh {
    btCollisionObject* object = nullptr;
    btQuantizedBvh* tree = nullptr;
    uint64_t serial = 0;
    uint32_t query = 0;  // the query `wanted` was worked out for
    bool wanted = false;
    uint32_t boxQuery = 0;  // the query the rest was worked out for
    bool meets = false;
    unsigned short queryMin[3] = {0, 0, 0};
    unsigned short queryMax[3] = {0, 0, 0};
};

struct RayIndex::Triangle {
    btVector3 vertex[3];
    btVector3 normal;  // the plane as Bullet's triangle test works it out
    btScalar distance;
    btVector3 bounds[2];  // the tree leaf's box
    unsigned short quantizedMin[3];
    unsigned short quantizedMax[3];
    uint32_t mesh;
    int part;
    int index;
    int node;  // the leaf's place in the tree's walk
};

// A triangle's ground plan: its edges as lines of the ground, each with the triangle on its
// positive side, for a cheap first test of a crossing point. A steep triangle (a wall) has no
// plan worth the name and lets every point through.
struct RayIndex::Plan {
    float x[3] = {0, 0, 0};
    float z[3] = {0, 0, 0};
    float c[3] = {0, 0, 0};
    bool steep = true;

    // With far more room than a hit of Bullet's triangle test may lie outside the edges.
    bool Holds(float px, float pz) const {
        constexpr float kRoom = 0.01f;
        if (steep) return true;
        for (int e = 0; e < 3; ++e) {
            if (x[e] * px + z[e] * pz + c[e] < -kRoom) return false;
        }
        return true;
    }
};

// A triangle as a cell holds it: its plane, so most triangles under a ray are turned away
// without reading the triangle itself.
struct RayIndex::CellEntry {
    btVector3 normal;
    btScalar distance;
    float yMin;  // the triangle's heights, widened by more than a hit may lie outside it
    float yMax;
    uint32_t triangle;
};

// The nearest triangle a ray has met so far. Of two hits at the same distance the one met first
// in Bullet's own order (the older mesh, then the earlier leaf of its tree) is kept: the grid's
// triangles are numbered in that order.
struct RayIndex::Nearest {
    btScalar fraction;
    uint32_t triangle = kNotTriangle;
    btScalar fromSide = 0;  // the ray's start against the triangle's plane

    bool BeatenBy(btScalar f, uint32_t other) const {
        if (f != fraction) return f < fraction;
        return triangle != kNotTriangle && other < triangle;
    }
};

struct RayIndex::CellHeights {
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
};

// Bullet takes a ray into a mesh's frame by the mesh's inverse pose, which for the meshes the grid
// holds (at the origin) gives back each coordinate but for the sign of a zero: no test of a plane
// or a slab can tell the two zeros apart, so one frame serves both.
struct RayIndex::Ray {
    Ray(const btVector3& start, const btVector3& end)
        : from(start),
          to(end),
          lowY(std::min(start.y(), end.y())),
          highY(std::max(start.y(), end.y())) {
        min = start;
        max = start;
        min.setMin(end);
        max.setMax(end);
        // As the mesh trees quantize it.
        aabbMin = min + kZero;
        aabbMax = max + kZero;
        const btVector3 clearance(kClearance, kClearance, kClearance);
        clearMin = min - clearance;
        clearMax = max + clearance;
    }
    // The broadphase's and the mesh trees' view, worked out for the first box the ray is tested
    // against.
    const Slabs& Slab() const {
        if (!slabs) slabs.emplace(from, to);
        return *slabs;
    }
    // Whether a box is clearly away from the ray's own box, so the slab test can only say no.
    bool ClearOf(const btVector3& boxMin, const btVector3& boxMax) const {
        for (int i = 0; i < 3; ++i) {
            if (boxMin[i] > clearMax[i] || boxMax[i] < clearMin[i]) return true;
        }
        return false;
    }
    btVector3 from;
    btVector3 to;
    float lowY;  // the heights the ray passes
    float highY;
    btVector3 min;  // the ray's box
    btVector3 max;
    btVector3 aabbMin;
    btVector3 aabbMax;
    btVector3 clearMin;  // the ray's box widened by the clearance
    btVector3 clearMax;
    mutable std::optional<Slabs> slabs;
};

RayIndex::RayIndex() = default;
RayIndex::~RayIndex() = default;

void RayIndex::Refresh(const std::vector<std::unique_ptr<PhysicsObject>>& objects) {
    if (staticsDirty_ || othersDirty_) Rebuild(objects);
    if (boxesStale_) RefreshBoxes();
}

void RayIndex::Rebuild(const std::vector<std::unique_ptr<PhysicsObject>>& objects) {
    if (staticsDirty_) {
        meshes_.clear();
        meshIndex_.clear();
        triangles_.clear();
        plans_.clear();
    }
    others_.clear();
    othersLayers_ = 0;
    // Objects come in creation order and a mesh's leaves in its tree's order, so a triangle's
    // index is its place in the order Bullet's own query meets them.
    for (const auto& o : objects) {
        btCollisionObject* object = o->object.get();
        if (!o->inWorld || object == nullptr || object->getBroadphaseHandle() == nullptr) continue;
        if (IsIndexable(*object)) {
            if (staticsDirty_) AddMesh(*o);
        } else if ((object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
            // Triggers never answer a ray.
            others_.push_back({btVector3(0, 0, 0), btVector3(0, 0, 0), object, o->group});
            othersLayers_ |= o->group;
        }
    }
    if (staticsDirty_) {
        BuildGrid();
        for (uint32_t m = 0; m < meshes_.size(); ++m)
            meshIndex_.emplace_back(meshes_[m].object, m);
        std::sort(meshIndex_.begin(), meshIndex_.end());
    }
    staticsDirty_ = othersDirty_ = false;
    boxesStale_ = true;
}

void RayIndex::RefreshBoxes() {
    for (Other& other : others_) {
        const auto* proxy = static_cast<const btDbvtProxy*>(other.object->getBroadphaseHandle());
        other.min = proxy->leaf->volume.Mins();
        other.max = proxy->leaf->volume.Maxs();
    }
    boxesStale_ = false;
}

RayIndex::Plan RayIndex::PlanOf(const btVector3 (&v)[3]) {
    Plan plan;
    const float area = (v[1].x() - v[0].x()) * (v[2].z() - v[0].z()) -
                       (v[1].z() - v[0].z()) * (v[2].x() - v[0].x());
    float longest = 0;
    for (int e = 0; e < 3; ++e) {
        const btVector3& a = v[e];
        const btVector3& b = v[(e + 1) % 3];
        const btVector3& w = v[(e + 2) % 3];
        const float nx = -(b.z() - a.z());
        const float nz = b.x() - a.x();
        const float length = std::sqrt(nx * nx + nz * nz);
        longest = std::max(longest, length);
        if (length <= 0) return plan;
        const float side = (nx * (w.x() - a.x()) + nz * (w.z() - a.z())) >= 0 ? 1.0f : -1.0f;
        plan.x[e] = side * nx / length;
        plan.z[e] = side * nz / length;
        plan.c[e] = -(plan.x[e] * a.x() + plan.z[e] * a.z());
    }
    // Thinner on the ground than a tenth of its longest side: steep.
    plan.steep = std::abs(area) < 0.1f * longest * longest;
    return plan;
}

void RayIndex::AddMesh(PhysicsObject& o) {
    auto* shape = static_cast<btBvhTriangleMeshShape*>(o.object->getCollisionShape());
    btQuantizedBvh* tree = shape->getOptimizedBvh();
    Mesh mesh;
    mesh.object = o.object.get();
    mesh.tree = tree;
    mesh.serial = o.serial;
    const auto meshIndex = static_cast<uint32_t>(meshes_.size());
    meshes_.push_back(mesh);
    auto& nodes = tree->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int n = 0; n < count; ++n) {
        const btQuantizedBvhNode& node = nodes[n];
        if (!node.isLeafNode()) continue;
        Triangle t;
        ReadTriangle(*shape->getMeshInterface(), node.getPartId(), node.getTriangleIndex(),
                     t.vertex);
        // The same operations as Bullet's triangle test, so a ray that test would find on one
        // side of the plane is found there here too.
        const btVector3 v10 = t.vertex[1] - t.vertex[0];
        const btVector3 v20 = t.vertex[2] - t.vertex[0];
        t.normal = v10.cross(v20);
        t.distance = t.vertex[0].dot(t.normal);
        t.bounds[0] = tree->unQuantize(node.m_quantizedAabbMin);
        t.bounds[1] = tree->unQuantize(node.m_quantizedAabbMax);
        std::copy(std::begin(node.m_quantizedAabbMin), std::end(node.m_quantizedAabbMin),
                  t.quantizedMin);
        std::copy(std::begin(node.m_quantizedAabbMax), std::end(node.m_quantizedAabbMax),
                  t.quantizedMax);
        t.mesh = meshIndex;
        t.part = node.getPartId();
        t.index = node.getTriangleIndex();
        t.node = n;
        triangles_.push_back(t);
        plans_.push_back(PlanOf(t.vertex));
    }
}

namespace {

// Whether a triangle's ground plan, widened by `slack`, meets a rectangle: the rectangle's own axes
// are settled by the cells looked at; the triangle's edges are the other axes.
bool PlanMeetsRect(const btVector3 (&v)[3], float x0, float z0, float x1, float z1, float slack) {
    for (int e = 0; e < 3; ++e) {
        const btVector3& a = v[e];
        const btVector3& b = v[(e + 1) % 3];
        const btVector3& c = v[(e + 2) % 3];
        const float nx = -(b.z() - a.z());
        const float nz = b.x() - a.x();
        const float length = std::hypot(nx, nz);
        if (length < 1e-6f) continue;
        const float side = (nx * (c.x() - a.x()) + nz * (c.z() - a.z())) / length;
        const float lo = std::min(0.0f, side) - slack;
        const float hi = std::max(0.0f, side) + slack;
        float rectLo = std::numeric_limits<float>::max();
        float rectHi = std::numeric_limits<float>::lowest();
        for (const float x : {x0, x1}) {
            for (const float z : {z0, z1}) {
                const float p = (nx * (x - a.x()) + nz * (z - a.z())) / length;
                rectLo = std::min(rectLo, p);
                rectHi = std::max(rectHi, p);
            }
        }
        if (rectHi < lo || rectLo > hi) return false;
    }
    return true;
}

}  // namespace

namespace {

// The heights a triangle's plane takes over a rectangle of the ground, within the triangle's own
// heights: a cell holds only the part of a long banked triangle that lies over it. Steep
// triangles (walls) keep their whole height.
std::pair<float, float> HeightsOver(const btVector3 (&v)[3], const btVector3& normal,
                                    btScalar distance, float x0, float z0, float x1, float z1) {
    const float low = std::min({v[0].y(), v[1].y(), v[2].y()});
    const float high = std::max({v[0].y(), v[1].y(), v[2].y()});
    if (std::abs(normal.y()) < 0.1f * normal.length()) return {low, high};
    float planeLow = std::numeric_limits<float>::max();
    float planeHigh = std::numeric_limits<float>::lowest();
    for (const float x : {x0, x1}) {
        for (const float z : {z0, z1}) {
            const float y = (distance - normal.x() * x - normal.z() * z) / normal.y();
            planeLow = std::min(planeLow, y);
            planeHigh = std::max(planeHigh, y);
        }
    }
    const float clippedLow = std::max(low, planeLow);
    const float clippedHigh = std::min(high, planeHigh);
    if (!(clippedLow <= clippedHigh)) return {low, high};
    return {clippedLow, clippedHigh};
}

}  // namespace

void RayIndex::BuildGrid() {
    cellStart_.clear();
    cellTriangles_.clear();
    cellHeights_.clear();
    wide_.clear();
    seen_.assign(triangles_.size(), 0);
    near_.reserve(kNearRoom);
    query_ = 0;
    columns_ = rows_ = 0;
    if (triangles_.empty()) return;
    float minX = triangles_[0].bounds[0].x(), maxX = triangles_[0].bounds[1].x();
    float minZ = triangles_[0].bounds[0].z(), maxZ = triangles_[0].bounds[1].z();
    for (const Triangle& t : triangles_) {
        minX = std::min(minX, t.bounds[0].x());
        maxX = std::max(maxX, t.bounds[1].x());
        minZ = std::min(minZ, t.bounds[0].z());
        maxZ = std::max(maxZ, t.bounds[1].z());
    }
    originX_ = minX;
    originZ_ = minZ;
    columns_ = std::clamp(FloorCell((maxX - minX) / kCellSize) + 1, 1, 1 << 11);
    rows_ = std::clamp(FloorCell((maxZ - minZ) / kCellSize) + 1, 1, kMostCells / columns_);
    // Two passes over the triangles: count per cell, then fill. A visit gets the cell and the
    // cell's ground plan widened by the triangle's slack.
    std::vector<uint32_t> counts(static_cast<size_t>(columns_) * rows_ + 1, 0);
    const auto forCells = [&](const Triangle& t, auto&& visit) {
        float size = 0;
        for (int e = 0; e < 3; ++e)
            size = std::max(size, (t.vertex[(e + 1) % 3] - t.vertex[e]).length());
        const float slack = kFootprintSlack + 1e-3f * size;
        const int x0 = CellOf(t.bounds[0].x() - slack, originX_, columns_);
        const int x1 = CellOf(t.bounds[1].x() + slack, originX_, columns_);
        const int z0 = CellOf(t.bounds[0].z() - slack, originZ_, rows_);
        const int z1 = CellOf(t.bounds[1].z() + slack, originZ_, rows_);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMostCellsPerTriangle) return false;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float cx = originX_ + kCellSize * static_cast<float>(x);
                const float cz = originZ_ + kCellSize * static_cast<float>(z);
                if (PlanMeetsRect(t.vertex, cx, cz, cx + kCellSize, cz + kCellSize, slack))
                    visit(static_cast<size_t>(z) * columns_ + x, cx - slack, cz - slack,
                          cx + kCellSize + slack, cz + kCellSize + slack);
            }
        }
        return true;
    };
    const auto entryOf = [&](uint32_t i, std::pair<float, float> heights) {
        const Triangle& t = triangles_[i];
        return CellEntry{t.normal, t.distance, heights.first - kHeightSlack,
                         heights.second + kHeightSlack, i};
    };
    for (uint32_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        if (!forCells(t, [&](size_t cell, float, float, float, float) { ++counts[cell + 1]; })) {
            const float low = std::min({t.vertex[0].y(), t.vertex[1].y(), t.vertex[2].y()});
            const float high = std::max({t.vertex[0].y(), t.vertex[1].y(), t.vertex[2].y()});
            wide_.push_back(entryOf(i, {low, high}));
        }
    }
    for (size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    cellStart_ = counts;
    cellTriangles_.resize(counts.back());
    cellHeights_.assign(counts.size() - 1, CellHeights{});
    for (uint32_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& t = triangles_[i];
        forCells(t, [&](size_t cell, float x0, float z0, float x1, float z1) {
            const CellEntry entry =
                entryOf(i, HeightsOver(t.vertex, t.normal, t.distance, x0, z0, x1, z1));
            cellTriangles_[counts[cell]++] = entry;
            CellHeights& heights = cellHeights_[cell];
            heights.low = std::min(heights.low, entry.yMin);
            heights.high = std::max(heights.high, entry.yMax);
        });
    }
}

namespace {

// Where a ray crosses a triangle's plane, by the same operations as Bullet's triangle test.
btScalar CrossingFraction(btScalar fromSide, btScalar toSide) {
    const btScalar projection = fromSide - toSide;
    return fromSide / projection;
}

// Whether a point lies inside a box by more than a millimetre on every side: far more than the
// rounding of a slab test.
bool DeepInside(const btVector3 (&bounds)[2], const btVector3& point) {
    constexpr btScalar kDeep = 1e-3f;
    for (int i = 0; i < 3; ++i) {
        if (!(point[i] > bounds[0][i] + kDeep && point[i] < bounds[1][i] - kDeep)) return false;
    }
    return true;
}

// Whether the crossing lies within the triangle's edges: the same operations in the same order
// as Bullet's triangle test, which then reports the hit itself.
bool WithinEdges(const btVector3 (&v)[3], const btVector3& normal, btScalar fraction,
                 const btVector3& from, const btVector3& to) {
    btScalar tolerance = normal.length2();
    tolerance *= btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, fraction);
    const btVector3 v0p = v[0] - point;
    const btVector3 v1p = v[1] - point;
    if (v0p.cross(v1p).dot(normal) < tolerance) return false;
    const btVector3 v2p = v[2] - point;
    if (v1p.cross(v2p).dot(normal) < tolerance) return false;
    return v2p.cross(v0p).dot(normal) >= tolerance;
}

}  // namespace

inline void RayIndex::Consider(const CellEntry& entry, const Ray& ray, float yLow, float yHigh,
                               const btCollisionWorld::RayResultCallback& result,
                               Nearest& nearest) {
    if (entry.yMax < yLow || entry.yMin > yHigh) return;
    // A ray that ends on the side of the plane it starts on hits nothing; Bullet's test says so
    // from the same numbers.
    const btScalar fromSide = PlaneSide(entry.normal, entry.distance, ray.from);
    const btScalar toSide = PlaneSide(entry.normal, entry.distance, ray.to);
    if (fromSide * toSide >= btScalar(0)) return;
    // No nearer than the nearest hit so far: out, before the triangle itself is read.
    const btScalar fraction = CrossingFraction(fromSide, toSide);
    if (!nearest.BeatenBy(fraction, entry.triangle)) return;
    // Most planes a ray crosses are the road's beside the one under it: the ground plan turns
    // them away here.
    const float px = ray.from.x() + (ray.to.x() - ray.from.x()) * fraction;
    const float pz = ray.from.z() + (ray.to.z() - ray.from.z()) * fraction;
    if (!plans_[entry.triangle].Holds(px, pz)) return;
    ConsiderCrossed(entry.triangle, fromSide, fraction, px, pz, ray, result, nearest);
}

void RayIndex::ConsiderCrossed(uint32_t triangle, btScalar fromSide, btScalar fraction, float px,
                               float pz, const Ray& ray,
                               const btCollisionWorld::RayResultCallback& result,
                               Nearest& nearest) {
    if (seen_[triangle] == query_) return;
    seen_[triangle] = query_;
    if ((result.m_flags & btTriangleRaycastCallback::kF_FilterBackfaces) != 0 &&
        fromSide <= btScalar(0))
        return;
    const Triangle& t = triangles_[triangle];
    if (!WithinEdges(t.vertex, t.normal, fraction, ray.from, ray.to)) return;
    Mesh& mesh = meshes_[t.mesh];
    if (mesh.query != query_) {
        mesh.query = query_;
        mesh.wanted = result.needsCollision(mesh.object->getBroadphaseHandle());
    }
    if (!mesh.wanted) return;
    // Bullet's query meets only the meshes whose broadphase boxes the ray meets and, in a mesh,
    // the leaves whose boxes it meets. A hit well inside its leaf's box passes both, as the
    // leaf's box lies within the mesh's broadphase box; the boxes are tested only for a hit near
    // the leaf's faces, where at a seam a hit a little outside a triangle's edges may lie outside
    // its leaf's box too, and then the neighbour takes it.
    const btScalar py = ray.from.y() + (ray.to.y() - ray.from.y()) * fraction;
    if (!DeepInside(t.bounds, btVector3(px, py, pz)) && !TreeMeets(t, mesh, ray)) return;
    nearest = {fraction, triangle, fromSide};
}

bool RayIndex::TreeMeets(const Triangle& t, Mesh& mesh, const Ray& ray) {
    if (mesh.boxQuery != query_) {
        // What the broadphase and the mesh's tree decide once for the whole mesh.
        mesh.boxQuery = query_;
        const auto* proxy = static_cast<const btDbvtProxy*>(mesh.object->getBroadphaseHandle());
        mesh.meets =
            ray.Slab().Meets(ray.from, proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs());
        mesh.tree->quantizeWithClamp(mesh.queryMin, ray.aabbMin, 0);
        mesh.tree->quantizeWithClamp(mesh.queryMax, ray.aabbMax, 1);
    }
    if (!mesh.meets || !testQuantizedAabbAgainstQuantizedAabb(mesh.queryMin, mesh.queryMax,
                                                              t.quantizedMin, t.quantizedMax))
        return false;
    btScalar param = 1;
    const Slabs& local = ray.Slab();
    return btRayAabb2(ray.from, local.inverse, local.signs, t.bounds, param, 0, local.lambdaMax);
}

void RayIndex::ConsiderCell(int x, int z, float yLow, float yHigh, const Ray& ray,
                            const btCollisionWorld::RayResultCallback& result, Nearest& nearest) {
    if (x < 0 || x >= columns_ || z < 0 || z >= rows_) return;
    const size_t cell = static_cast<size_t>(z) * columns_ + x;
    const CellHeights& heights = cellHeights_[cell];
    if (heights.low > yHigh || heights.high < yLow) return;
    ConsiderEntries(cell, yLow, yHigh, ray, result, nearest);
}

void RayIndex::ConsiderEntries(size_t cell, float yLow, float yHigh, const Ray& ray,
                               const btCollisionWorld::RayResultCallback& result,
                               Nearest& nearest) {
    const CellEntry* end = cellTriangles_.data() + cellStart_[cell + 1];
    for (const CellEntry* entry = cellTriangles_.data() + cellStart_[cell]; entry != end; ++entry)
        Consider(*entry, ray, yLow, yHigh, result, nearest);
}

void RayIndex::NextQuery() {
    if (++query_ != 0) return;
    // The counter wrapped: forget every mark so that no old one passes for the new query's.
    std::fill(seen_.begin(), seen_.end(), 0);
    for (Mesh& mesh : meshes_)
        mesh.query = mesh.boxQuery = 0;
    query_ = 1;
}

bool RayIndex::FindNearestTriangle(const Ray& ray,
                                   const btCollisionWorld::RayResultCallback& result,
                                   Nearest& nearest) {
    if (triangles_.empty()) return true;
    // The cells under the ray's ground track, walked from its start to its end.
    const float fx = (ray.from.x() - originX_) / kCellSize;
    const float fz = (ray.from.z() - originZ_) / kCellSize;
    const float tx = (ray.to.x() - originX_) / kCellSize;
    const float tz = (ray.to.z() - originZ_) / kCellSize;
    const int x = FloorCell(fx);
    const int z = FloorCell(fz);
    const int endX = FloorCell(tx);
    const int endZ = FloorCell(tz);
    if (std::abs(endX - x) + std::abs(endZ - z) + 1 > kMostCellsPerRay) return false;
    NextQuery();
    if (x == endX && z == endZ) {
        // A ray within one cell (a wheel's) meets it over its whole height.
        ConsiderCell(x, z, ray.lowY - kRaySlack, ray.highY + kRaySlack, ray, result, nearest);
    } else {
        WalkCells(ray, {fx, fz, tx, tz}, {x, z, endX, endZ}, result, nearest);
    }
    // The wide triangles last: they are the ground under everything, and a nearer hit above them
    // turns them away at once.
    for (const CellEntry& entry : wide_)
        Consider(entry, ray, ray.lowY, ray.highY, result, nearest);
    return true;
}

void RayIndex::WalkCells(const Ray& ray, const GroundTrack& track, const CellSpan& span,
                         const btCollisionWorld::RayResultCallback& result, Nearest& nearest) {
    const auto [fx, fz, tx, tz] = track;
    auto [x, z, endX, endZ] = span;
    const int stepX = endX > x ? 1 : -1;
    const int stepZ = endZ > z ? 1 : -1;
    const float dx = tx - fx;
    const float dz = tz - fz;
    const float inf = std::numeric_limits<float>::infinity();
    const float deltaX = dx != 0 ? std::abs(1 / dx) : inf;
    const float deltaZ = dz != 0 ? std::abs(1 / dz) : inf;
    const float cellX = static_cast<float>(x);
    const float cellZ = static_cast<float>(z);
    float nextX = dx != 0 ? (stepX > 0 ? cellX + 1 - fx : fx - cellX) * deltaX : inf;
    float nextZ = dz != 0 ? (stepZ > 0 ? cellZ + 1 - fz : fz - cellZ) * deltaZ : inf;
    // Each cell is met with the heights the ray has over it, from a little before it enters to a
    // little after it leaves: twice the distance a triangle's footprint is widened by.
    const float ground = std::sqrt(dx * dx + dz * dz) * kCellSize;
    const float margin = 2 * kFootprintSlack / ground;
    const float fromY = ray.from.y();
    const float riseY = ray.to.y() - fromY;
    // Most cells lie wholly below the ray (the road under a car's sensors): the heights of the
    // whole ray turn them away before the ray's heights over the cell are worked out.
    const float rayLow = ray.lowY - kRaySlack;
    const float rayHigh = ray.highY + kRaySlack;
    const auto inGrid = [&](int cx, int cz) {
        return cx >= 0 && cx < columns_ && cz >= 0 && cz < rows_;
    };
    // The grid is a rectangle: a ray that starts and ends in it stays in it.
    const bool withinGrid = inGrid(x, z) && inGrid(endX, endZ);
    float enter = 0;
    for (;;) {
        const bool lastX = x == endX;
        const bool lastZ = z == endZ;
        if (withinGrid || inGrid(x, z)) {
            const size_t cell = static_cast<size_t>(z) * columns_ + x;
            const CellHeights& heights = cellHeights_[cell];
            if (heights.low <= rayHigh && heights.high >= rayLow) {
                const float leave =
                    lastX ? (lastZ ? 1 : nextZ) : (lastZ ? nextX : std::min(nextX, nextZ));
                const float y0 = fromY + std::max(enter - margin, 0.0f) * riseY;
                const float y1 = fromY + std::min(leave + margin, 1.0f) * riseY;
                const float yLow = std::min(y0, y1) - kRaySlack;
                const float yHigh = std::max(y0, y1) + kRaySlack;
                if (heights.low <= yHigh && heights.high >= yLow)
                    ConsiderEntries(cell, yLow, yHigh, ray, result, nearest);
            }
        }
        if (lastX && lastZ) break;
        // Never past the end cell on either axis, whatever rounding does.
        if ((nextX < nextZ && !lastX) || lastZ) {
            x += stepX;
            enter = nextX;
            nextX += deltaX;
        } else {
            z += stepZ;
            enter = nextZ;
            nextZ += deltaZ;
        }
        // A hit lies over a cell the ray has crossed by then, and every triangle whose footprint
        // reaches that cell has been met: once the nearest hit lies well before the next cell,
        // no triangle further on can come nearer.
        if (nearest.fraction < enter - margin) break;
    }
}

void RayIndex::ReportTriangle(const Nearest& nearest, btCollisionWorld::RayResultCallback& result) {
    // As Bullet's triangle test reports its hit: only nearer than the query's nearest so far, with
    // the plane's normal made unit and turned towards the ray's start, in the mesh's frame turned
    // into the world's.
    if (!(nearest.fraction < result.m_closestHitFraction)) return;
    const Triangle& t = triangles_[nearest.triangle];
    btVector3 normal = t.normal;
    normal.normalize();
    if ((result.m_flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal) == 0 &&
        nearest.fromSide <= btScalar(0))
        normal = -normal;
    const btCollisionObject& mesh = *meshes_[t.mesh].object;
    btCollisionWorld::LocalShapeInfo shape;
    shape.m_shapePart = t.part;
    shape.m_triangleIndex = t.index;
    btCollisionWorld::LocalRayResult hit(
        &mesh, &shape, mesh.getWorldTransform().getBasis() * normal, nearest.fraction);
    result.addSingleResult(hit, true);
}

void RayIndex::TestOthers(const Ray& ray, const Nearest& nearest, uint32_t layers,
                          const btCollisionObject* skip,
                          btCollisionWorld::RayResultCallback& result) {
    // A wheel's ray looks at none of them.
    if ((othersLayers_ & layers) == 0) {
        if (nearest.triangle != kNotTriangle) ReportTriangle(nearest, result);
        return;
    }
    // Bodies and the nearest triangle in creation order, as Bullet's own query meets them.
    bool triangleDone = nearest.triangle == kNotTriangle;
    const uint64_t triangleSerial =
        triangleDone ? 0 : meshes_[triangles_[nearest.triangle].mesh].serial;
    for (const Other& other : others_) {
        // The layers, the body left out and the quick box test first: they turn most objects
        // away (a wheel's ray looks at no car, a car's sensors start inside their own).
        if ((other.layers & layers) == 0 || other.object == skip ||
            ray.ClearOf(other.min, other.max))
            continue;
        btCollisionObject* object = other.object;
        if (!result.needsCollision(object->getBroadphaseHandle()) ||
            !ray.Slab().Meets(ray.from, other.min, other.max))
            continue;
        // The broadphase's box may be a step old and is loose; the shape where it is now decides
        // whether the exact test can find anything (boxes go straight to it: it is as quick).
        if (!AllBoxes(*object->getCollisionShape()) && !MayTouch(*object, ray.from, ray.to))
            continue;
        if (!triangleDone && triangleSerial < SerialOf(object)) {
            ReportTriangle(nearest, result);
            triangleDone = true;
        }
        TestObject(ray.from, ray.to, *object, result);
    }
    if (!triangleDone) ReportTriangle(nearest, result);
}

void RayIndex::ClosestRayTest(btCollisionWorld& world,
                              const std::vector<std::unique_ptr<PhysicsObject>>& objects,
                              const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& result, uint32_t layers,
                              const btCollisionObject* skip) {
    Refresh(objects);
    const Ray ray(from, to);
    Nearest nearest{result.m_closestHitFraction};
    if (!FindNearestTriangle(ray, result, nearest)) {
        ClosestRayTestThroughBroadphase(world, from, to, result);
        return;
    }
    TestOthers(ray, nearest, layers, skip, result);
}

bool RayIndex::TrianglesNear(const btCollisionObject& object, const btVector3& min,
                             const btVector3& max, btTriangleCallback& visit) {
    if (staticsDirty_) return false;
    const auto found = std::lower_bound(
        meshIndex_.begin(), meshIndex_.end(), &object,
        [](const auto& entry, const btCollisionObject* o) { return entry.first < o; });
    if (found == meshIndex_.end() || found->first != &object) return false;
    const uint32_t mesh = found->second;
    NextQuery();
    near_.clear();
    const auto take = [&](const CellEntry& entry) {
        if (entry.yMax < min.y() || entry.yMin > max.y()) return;
        const Triangle& t = triangles_[entry.triangle];
        if (t.mesh != mesh || seen_[entry.triangle] == query_) return;
        seen_[entry.triangle] = query_;
        if (TestAabbAgainstAabb2(t.bounds[0], t.bounds[1], min, max))
            near_.push_back(entry.triangle);
    };
    if (columns_ > 0) {
        const int x0 = CellOf(min.x(), originX_, columns_);
        const int x1 = CellOf(max.x(), originX_, columns_);
        const int z0 = CellOf(min.z(), originZ_, rows_);
        const int z1 = CellOf(max.z(), originZ_, rows_);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const size_t cell = static_cast<size_t>(z) * columns_ + x;
                const CellHeights& heights = cellHeights_[cell];
                if (heights.high < min.y() || heights.low > max.y()) continue;
                const CellEntry* end = cellTriangles_.data() + cellStart_[cell + 1];
                for (const CellEntry* e = cellTriangles_.data() + cellStart_[cell]; e != end; ++e)
                    take(*e);
            }
        }
    }
    for (const CellEntry& entry : wide_)
        take(entry);
    // In the order of the mesh's tree, as Bullet's walk of it hands them on: the contacts then
    // come in the same order too.
    std::sort(near_.begin(), near_.end());
    for (const uint32_t triangle : near_) {
        const Triangle& t = triangles_[triangle];
        btVector3 vertices[3];
        std::copy(std::begin(t.vertex), std::end(t.vertex), vertices);
        visit.processTriangle(vertices, t.part, t.index);
    }
    return true;
}

void RayIndex::ClosestRayTestThroughBroadphase(btCollisionWorld& world, const btVector3& from,
                                               const btVector3& to,
                                               btCollisionWorld::RayResultCallback& result) {
    BroadphaseCandidates found(Slabs(from, to), result);
    world.getBroadphase()->rayTest(from, to, found);
    std::sort(found.found.begin(), found.found.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return SerialOf(a) < SerialOf(b);
              });
    for (btCollisionObject* object : found.found) {
        if (result.m_closestHitFraction == btScalar(0)) break;
        TestObject(from, to, *object, result);
    }
}

}  // namespace eng::detail
