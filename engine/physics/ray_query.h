#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/bullet_convert.h"

namespace eng::detail {

class PhysicsObject;

// The closest-hit ray query of the physics world. It meets the objects the ray may hit in their
// creation order, whatever shape the broadphase's tree has at the moment, so of two surfaces hit
// at exactly the same point the older one always wins; inside a triangle mesh the triangles come
// in the order of the mesh's own tree.
//
// Static triangle meshes that sit at the world's origin (a track's pieces) are found through a
// grid of their triangles instead of the broadphase and the meshes' trees: each triangle keeps
// the bounds its tree's leaf has, and the ray meets exactly the triangles and objects Bullet's own
// query would, with Bullet's own triangle test, so every hit is the same to the last bit.
class RayIndex {
public:
    RayIndex();
    ~RayIndex();
    RayIndex(const RayIndex&) = delete;
    RayIndex& operator=(const RayIndex&) = delete;

    // A static object was added, removed or moved: the grid is built again at the next query.
    void StaticsChanged() { staticsDirty_ = true; }
    // Any other object was added or removed.
    void OthersChanged() { othersDirty_ = true; }
    // The broadphase boxes of the other objects changed (a step, or a body moved by code).
    void BoxesMoved() { boxesStale_ = true; }

    // Brings the grid and the lists up to date with the world's objects, as a query does.
    void Refresh(const std::vector<std::unique_ptr<PhysicsObject>>& objects);
    // Hands `visit` each triangle of a mesh in the grid whose box meets the box from `min` to
    // `max` (in the mesh's frame, the world's), once; false when the mesh is not in the grid.
    // A body's contacts with the track look up what lies under it here instead of walking the
    // mesh's own tree.
    bool TrianglesNear(const btCollisionObject& mesh, const btVector3& min, const btVector3& max,
                       btTriangleCallback& visit);

    // `layers` and `skip`, when the query's filter turns away bodies on other layers or one body
    // (a car's own, for its sensors), let it pass over them without asking the filter.
    void ClosestRayTest(btCollisionWorld& world,
                        const std::vector<std::unique_ptr<PhysicsObject>>& objects,
                        const btVector3& from, const btVector3& to,
                        btCollisionWorld::RayResultCallback& result, uint32_t layers = ~uint32_t{0},
                        const btCollisionObject* skip = nullptr);
    // The same answer through the broadphase alone: what rays too long for the grid take.
    static void ClosestRayTestThroughBroadphase(btCollisionWorld& world, const btVector3& from,
                                                const btVector3& to,
                                                btCollisionWorld::RayResultCallback& result);

private:
    struct Mesh;
    struct Triangle;
    struct CellEntry;
    struct CellHeights;
    struct Nearest;
    struct Plan;
    struct Ray;

    void Rebuild(const std::vector<std::unique_ptr<PhysicsObject>>& objects);
    void RefreshBoxes();
    void AddMesh(PhysicsObject& object);
    static Plan PlanOf(const btVector3 (&vertex)[3]);
    void BuildGrid();
    // The nearest triangle of the grid on the ray; false for a ray too long for the grid to help.
    bool FindNearestTriangle(const Ray& ray, const btCollisionWorld::RayResultCallback& result,
                             Nearest& nearest);
    // A ray's start and end on the ground, in cells, and the cells they lie in.
    struct GroundTrack {
        float fromX, fromZ, toX, toZ;
    };
    struct CellSpan {
        int fromX, fromZ, toX, toZ;
    };
    // The cells under a ray that crosses more than one, in order.
    void WalkCells(const Ray& ray, const GroundTrack& track, const CellSpan& span,
                   const btCollisionWorld::RayResultCallback& result, Nearest& nearest);
    // A cell's triangles, for the heights [yLow, yHigh] the ray passes over it.
    void ConsiderCell(int x, int z, float yLow, float yHigh, const Ray& ray,
                      const btCollisionWorld::RayResultCallback& result, Nearest& nearest);
    void ConsiderEntries(size_t cell, float yLow, float yHigh, const Ray& ray,
                         const btCollisionWorld::RayResultCallback& result, Nearest& nearest);
    // The triangle's heights, plane and ground plan first, as most triangles under a ray lie
    // wholly beside it.
    void Consider(const CellEntry& entry, const Ray& ray, float yLow, float yHigh,
                  const btCollisionWorld::RayResultCallback& result, Nearest& nearest);
    // The rest of the tests a triangle crossed within its ground plan at (px, pz) takes: its
    // edges, then its mesh's and its tree leaf's boxes.
    void ConsiderCrossed(uint32_t triangle, btScalar fromSide, btScalar fraction, float px,
                         float pz, const Ray& ray,
                         const btCollisionWorld::RayResultCallback& result, Nearest& nearest);
    void TestOthers(const Ray& ray, const Nearest& nearest, uint32_t layers,
                    const btCollisionObject* skip, btCollisionWorld::RayResultCallback& result);
    // Starts a query's marks.
    void NextQuery();
    // Whether Bullet's broadphase and the mesh's tree hand the ray this triangle's leaf.
    bool TreeMeets(const Triangle& t, Mesh& mesh, const Ray& ray);
    // Reports the nearest triangle's hit to the query.
    void ReportTriangle(const Nearest& nearest, btCollisionWorld::RayResultCallback& result);

    std::vector<Mesh> meshes_;
    std::vector<std::pair<const btCollisionObject*, uint32_t>> meshIndex_;  // by object
    std::vector<Triangle> triangles_;
    std::vector<Plan> plans_;  // one a triangle
    // The objects that are not in the grid, in creation order, with their broadphase boxes.
    struct Other {
        btVector3 min;
        btVector3 max;
        btCollisionObject* object;
        uint32_t layers;  // of its colliders
    };
    std::vector<Other> others_;
    uint32_t othersLayers_ = 0;  // every layer one of them is on
    std::vector<uint32_t> cellStart_;
    std::vector<CellEntry> cellTriangles_;
    std::vector<CellHeights> cellHeights_;  // the lowest and highest entry of each cell
    std::vector<CellEntry> wide_;           // triangles over too many cells, tested by every ray
    std::vector<uint32_t> seen_;            // the query that last met each triangle
    std::vector<uint32_t> near_;            // the triangles under a box, while they are sorted
    float originX_ = 0;
    float originZ_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    uint32_t query_ = 0;
    bool staticsDirty_ = true;
    bool othersDirty_ = true;
    bool boxesStale_ = true;
};

}  // namespace eng::detail
