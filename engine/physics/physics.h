#pragma once

#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/vec3.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

class Collider;
class Rigidbody;

// World-wide physics settings and queries. Queries never hit triggers, test each collider's own
// entity layer against the mask, and see transforms moved since the last step.
class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr LayerMask kDefaultRaycastLayers = ~Layers::MaskOf(Layers::kIgnoreRaycast);

    // (0, -9.81, 0) by default and after Engine::Reset.
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);

    // The collision matrix, symmetric; every pair collides by default and after Engine::Reset.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // The layers that `layer` collides with.
    static LayerMask CollisionMask(int layer);

    // The nearest hit along the ray within maxDistance. The direction need not be normalised; a
    // zero direction hits nothing.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                        LayerMask layerMask = kDefaultRaycastLayers);
    // The same, passing through every collider of the body `ignore` (a car's sensors cast from
    // inside the car), and quicker: against convex shapes the hit may be off by a few
    // centimetres, which suits sensing but not a wheel's suspension.
    static bool RaycastIgnoring(const Rigidbody* ignore, Vec3 origin, Vec3 direction,
                                RaycastHit& hit, float maxDistance = Mathf::Infinity,
                                LayerMask layerMask = kDefaultRaycastLayers);
    // Every collider hit along the ray (once each), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = Mathf::Infinity,
                                              LayerMask layerMask = kDefaultRaycastLayers);
    // The first collider a sphere of `radius` touches when swept along the ray; distance is how far
    // the sphere's centre travelled.
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity,
                           LayerMask layerMask = kDefaultRaycastLayers);
    // The colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius,
                                                LayerMask layerMask = kDefaultRaycastLayers);

    // Pushes transforms moved by code into the bodies now (queries and steps do it themselves).
    static void SyncTransforms();
};

}  // namespace eng
