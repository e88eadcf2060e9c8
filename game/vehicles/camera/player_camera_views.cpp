/*
 * Turns the camera controls into one of four views of the player's car. FindTarget supplies the
 * car, its body and its markers, ReadInput stores the look and orbit requests and steps the marker
 * index, and DrawView places the camera for the mode that index selected. An index of -1 stands
 * for the chase view, and 0 upwards picks a marker. The orbit angles x and y are changed only by
 * the first-person view, but the other marker views apply them too.
 */
#include "game/vehicles/camera/player_camera_views.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/math/mathf.h"
#include "game/common/car_control.h"
#include "game/race/race_types.h"
#include "game/race/replay_manager.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/child_camera_position.h"

namespace Vrek {

namespace {

// How far ahead of its marker a fixed or bonnet view looks back from.
constexpr float kFixedLookBackOffset = 0.9f;
constexpr float kBonnetLookBackOffset = 3.3f;
// First-person orbit returns to centre this long after the last orbit input, at this rate.
constexpr float kAutoSnapDelay = 1;
constexpr float kAutoSnapRate = 2.5f;

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void PlayerCameraViews::FindTarget() {
    eng::Entity* car = eng::Entity::FindWithTag(kPlayerTag);
    // The target stays empty here, so a caller that tests it can search again on a later frame.
    if (car == nullptr) return;
    target = &car->GetTransform();
    rigid = car->GetComponent<eng::Rigidbody>();
    for (ChildCameraPosition* marker : car->GetComponentsInChildren<ChildCameraPosition>(true))
        fixedCamPosition.emplace_back(&marker->GetTransform());
}

void PlayerCameraViews::ReadInput() {
    const auto* source = eng::Entity::FindObjectOfType<CameraControlSource>();
    if (source == nullptr) return;
    const auto controls = source->ReadCameraControls();
    // Without a reading, the look and orbit values of the last one stay in force.
    if (!controls) return;
    if (controls->switchCamera) SwitchCameras();
    lookLeft = controls->lookLeft;
    lookRight = controls->lookRight;
    // Both sides together count as back. The speed is along the car's own forward axis as Chase
    // last measured it: -3 turns the view round, -1 does not.
    lookBack = (controls->lookLeft && controls->lookRight) || controls->lookBack ||
               velocityDir.z <= kLookBackSpeed;
    orbitX = controls->orbitX;
    orbitY = controls->orbitY;
}

void PlayerCameraViews::DrawView(eng::Transform& self, eng::Camera* lens, float dt) {
    if (!target) return;
    switch (cameraMode) {
        case CameraMode::Chase:
            Chase({.camera = self, .followed = *target, .dt = dt, .lens = lens});
            break;
        case CameraMode::Fixed:
            MarkerView(self, lens, kFixedLookBackOffset);
            break;
        case CameraMode::BonnetCam:
            MarkerView(self, lens, kBonnetLookBackOffset);
            break;
        case CameraMode::FirstPerson:
            FirstPersonView(self, dt);
            break;
    }
}

// Null for the chase index, for an index outside the list and for a marker that is gone; the
// marker views then leave the camera where it is.
const eng::Transform* PlayerCameraViews::CurrentMarker() const {
    if (index < 0 || index >= static_cast<int>(fixedCamPosition.size())) return nullptr;
    return fixedCamPosition[static_cast<size_t>(index)].Get();
}

void PlayerCameraViews::MarkerView(eng::Transform& self, eng::Camera* lens, float lookBackOffset) {
    ShowDriver(lens, false);
    const eng::Transform* marker = CurrentMarker();
    if (marker == nullptr) return;
    currentRotationAngle = self.EulerAngles().y;
    // With x at 0 this is 180, straight back from the marker's heading.
    const float yaw = lookBack ? x + 180 : x;
    // The rotation must be set before the position, which reads the camera's new forward direction
    // when looking back.
    self.SetRotation(marker->Rotation() * eng::Quat::Euler(y, yaw, 0));
    // Looking back, the camera moves along the way it now faces, clear of the car behind it.
    self.SetPosition(lookBack ? marker->Position() + self.Forward() * lookBackOffset
                              : marker->Position());
}

void PlayerCameraViews::FirstPersonView(eng::Transform& self, float dt) {
    const eng::Transform* marker = CurrentMarker();
    if (marker == nullptr) return;
    if (allowOrbit) {
        x += orbitX * xSpeed * dt;
        y -= orbitY * ySpeed * dt;
    }
    // Input restarts the wait even when allowOrbit is false.
    if (orbitX != 0 || orbitY != 0) {
        autoSnapTimer = 0;
    } else {
        autoSnapTimer += dt;
        if (autoSnapRotation && autoSnapTimer >= kAutoSnapDelay) {
            // Each step removes a fraction of what is left: at a dt of 0.02 it is 2.5 * 0.02 =
            // 0.05, so 60 becomes 57, then 54.15.
            x = eng::Mathf::Lerp(x, 0, Clamp01(kAutoSnapRate * dt));
            y = eng::Mathf::Lerp(y, 0, Clamp01(kAutoSnapRate * dt));
        }
    }
    // Clamping the stored angles, not just the drawn ones, means input held against a limit builds
    // up no excess, and the view turns back at once when the input reverses.
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    self.SetRotation(marker->Rotation() * eng::Quat::Euler(y, x, 0));
    self.SetPosition(marker->Position());
}

float PlayerCameraViews::ClampAngle(float angle, float min, float max) {
    // With limits -20 and 30, 370 wraps to 10 and stays there; unwrapped it would clamp to 30. The
    // clamp needs min to be no greater than max.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void PlayerCameraViews::SwitchCameras() {
    // With two markers the index runs -1, 0, 1, then 2, which the call below turns back into -1.
    ++index;
    CycleCameraPositions();
}

PlayerCameraViews::CameraMode PlayerCameraViews::MarkerMode(const eng::Transform& marker) const {
    const auto* place = marker.GetEntity().GetComponent<ChildCameraPosition>();
    return place != nullptr ? place->mode : CameraMode::Fixed;
}

void PlayerCameraViews::CycleCameraPositions() {
    const int markers = static_cast<int>(fixedCamPosition.size());
    if (index >= 0 && index < markers) {
        const eng::Transform* marker = fixedCamPosition[static_cast<size_t>(index)].Get();
        const CameraMode mode = marker != nullptr ? MarkerMode(*marker) : CameraMode::Fixed;
        // A marker set to Chase is treated as fixed, since the chase view belongs to the index
        // outside the list.
        cameraMode = mode == CameraMode::FirstPerson || mode == CameraMode::BonnetCam
                         ? mode
                         : CameraMode::Fixed;
        return;
    }
    // Past the last marker (or before the first): back to the chase view behind the car; during
    // a replay the cinematic camera takes over again.
    if (target) currentRotationAngle = target->EulerAngles().y;
    cameraMode = CameraMode::Chase;
    // Reset so that the next switch starts at marker 0 rather than counting further past the end.
    index = -1;
    if (ReplayManager::IsPlaying()) {
        if (CameraManager* cameras = CameraManager::instance.Get())
            cameras->ActivateCinematicCamera();
    }
}

}  // namespace Vrek
