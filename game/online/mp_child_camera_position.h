#pragma once

#include "engine/core/component.h"
#include "game/vehicles/camera/camera_mode.h"

// The online camera's marker: on a car's camera marker beside its ChildCameraPosition, saying how
// OmbrelCameraController's view at that marker behaves (its modes are the race camera's).
class MPChildCameraPosition : public eng::Component {
public:
    Vrek::CameraMode mode = Vrek::CameraMode::Fixed;
};
