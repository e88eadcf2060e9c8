/*
 * Feeds the shared camera views from the component's own callbacks: Update finds the target and
 * reads the controls, and Render draws with the frame's time step. Only the source of a marker's
 * mode is specific to this class.
 */
#include "game/online/ombrel_camera_controller.h"

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/online/mp_child_camera_position.h"

void OmbrelCameraController::Start() {
    index = -1;
    if (auto* camera = GetComponent<eng::Camera>()) camera->SetDepth(-1);
}

void OmbrelCameraController::Update() {
    // The search repeats each frame until a target is held, so a car that appears later is still
    // found.
    if (!target) GetFixedCameraPositions();
    GetCameraInput();
}

void OmbrelCameraController::Render() {
    DrawView(GetTransform(), GetComponent<eng::Camera>(), eng::Time::DeltaTime());
}

void OmbrelCameraController::GetFixedCameraPositions() {
    FindTarget();
}

void OmbrelCameraController::GetCameraInput() {
    ReadInput();
}

OmbrelCameraController::CameraMode OmbrelCameraController::MarkerMode(
    const eng::Transform& marker) const {
    const auto* place = marker.GetEntity().GetComponent<MPChildCameraPosition>();
    return place != nullptr ? place->mode : CameraMode::Fixed;
}
