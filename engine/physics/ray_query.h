#pragma once

#include "engine/physics/bullet_convert.h"

namespace eng::detail {

// The closest-hit ray query of the physics world. It meets the objects the ray may hit in their
// creation order, whatever shape the broadphase's tree has at the moment, so of two surfaces hit
// at exactly the same point the older one always wins.
void ClosestRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result);

}  // namespace eng::detail
