/*
 * Names the two car layers and switches off collisions between kIgnoreCollisionLayer and vehicles,
 * and within that layer; vehicle against vehicle is left untouched.
 */
#include "content/cars/physics_layers.h"

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace content {

void SetUpPhysicsLayers() {
    eng::Layers::SetName(kIgnoreCollisionLayer, "IgnoreCollision");
    eng::Layers::SetName(kVehicleLayer, "Vehicle");
    eng::Physics::IgnoreLayerCollision(kIgnoreCollisionLayer, kVehicleLayer);
    eng::Physics::IgnoreLayerCollision(kIgnoreCollisionLayer, kIgnoreCollisionLayer);
}

}  // namespace content
