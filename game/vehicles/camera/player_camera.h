#pragma once

#include "engine/core/component.h"
#include "game/vehicles/camera/player_camera_views.h"

namespace Vrek {

// The camera that follows the player's car in a race (see PlayerCameraViews for its views). It
// finds the car tagged "Player" when it has no target, reads the camera controls each frame and
// draws its view after the frame's updates.
class PlayerCamera : public eng::Component, public PlayerCameraViews {
public:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace Vrek
