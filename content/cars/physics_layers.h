#pragma once

namespace content {

// The layers the cars use. "IgnoreCollision" takes knocked-out cars and the ghost out of the
// race: it touches the track (Default) but no car, nor itself.
inline constexpr int kIgnoreCollisionLayer = 8;
inline constexpr int kVehicleLayer = 9;

// Names the layers and sets their collisions; the engine forgets both on reset.
void SetUpPhysicsLayers();

}  // namespace content
