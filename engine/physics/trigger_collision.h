#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace eng::detail {

// A trigger box and a box, or a body made of one box (a car in a brake zone, on the finish
// line): a trigger only asks whether the two overlap, so they are tested by their separating
// axes and, overlapping, hold one contact point, instead of Bullet's box-against-box manifold.
// Every other pair of these shapes takes Bullet's own algorithm.
struct TriggerBoxCreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    btCollisionAlgorithmCreateFunc* bullets = nullptr;  // for pairs without a trigger
};

// Registered for box and box, and box and compound, both orders, for contacts.
class TriggerBoxCollision {
public:
    void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

private:
    TriggerBoxCreateFunc boxBox_;
    TriggerBoxCreateFunc compoundBox_;
    TriggerBoxCreateFunc boxCompound_;
};

}  // namespace eng::detail
