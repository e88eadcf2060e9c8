#pragma once

#include "engine/core/component.h"
#include "game/vehicles/camera/camera_mode.h"

namespace Vrek {

// A camera marker on a child of a car: the player camera's fixed, first-person and bonnet views
// sit on these, and `mode` says how the view at this marker behaves.
class ChildCameraPosition : public eng::Component {
public:
    CameraMode mode = CameraMode::Fixed;
};

}  // namespace Vrek
