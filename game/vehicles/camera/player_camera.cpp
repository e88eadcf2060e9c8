#include "game/vehicles/camera/player_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/layers.h"
#include "game/race/race_types.h"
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

void PlayerCamera::Start() {
    index = -1;
    if (auto* camera = GetComponent<eng::Camera>()) camera->SetDepth(-1);
}

void PlayerCamera::Update() {
    if (!target) FindTarget();
    ReadInput();
}

void PlayerCamera::FindTarget() {
    eng::Entity* car = eng::Entity::FindWithTag(kPlayerTag);
    if (car == nullptr) return;
    target = &car->GetTransform();
    rigid = car->GetComponent<eng::Rigidbody>();
    for (ChildCameraPosition* marker : car->GetComponentsInChildren<ChildCameraPosition>(true))
        fixedCamPosition.emplace_back(&marker->GetTransform());
}

void PlayerCamera::ReadInput() {
    const auto* source = eng::Entity::FindObjectOfType<CameraControlSource>();
    if (source == nullptr) return;
    const auto controls = source->ReadCameraControls();
    if (!controls) return;
    if (controls->switchCamera) SwitchCameras();
    lookLeft = controls->lookLeft;
    lookRight = controls->lookRight;
    lookBack = (controls->lookLeft && controls->lookRight) || controls->lookBack ||
               velocityDir.z <= kLookBackSpeed;
    orbitX = controls->orbitX;
    orbitY = controls->orbitY;
}

void PlayerCamera::LateUpdate() {
    if (!target) return;
    eng::Camera* camera = GetComponent<eng::Camera>();
    switch (cameraMode) {
        case CameraMode::Chase:
            ChaseView(camera);
            break;
        case CameraMode::Fixed:
            MarkerView(camera, kFixedLookBackOffset);
            break;
        case CameraMode::BonnetCam:
            MarkerView(camera, kBonnetLookBackOffset);
            break;
        case CameraMode::FirstPerson:
            FirstPersonView();
            break;
    }
}

void PlayerCamera::SetDriverVisible(eng::Camera* camera, bool visible) const {
    const int layer = eng::Layers::NameToLayer(kPlayerDriverLayer);
    if (camera == nullptr || layer < 0) return;
    const uint32_t bit = 1u << layer;
    camera->SetCullingMask(visible ? camera->CullingMask() | bit : camera->CullingMask() & ~bit);
}

void PlayerCamera::ChaseView(eng::Camera* camera) {
    SetDriverVisible(camera, true);
    eng::Transform& self = GetTransform();
    const eng::Vec3 car = target->Position();
    const float carYaw = target->EulerAngles().y;
    const float dt = eng::Time::DeltaTime();
    wantedHeight = car.y + height;
    currentHeight = self.Position().y;
    currentRotationAngle = self.EulerAngles().y;
    if (!lookLeft && !lookRight && !lookBack) wantedRotationAngle = carYaw;
    currentRotationAngle = eng::Mathf::LerpAngle(currentRotationAngle, wantedRotationAngle,
                                                 Clamp01(rotationDamping * dt));
    currentHeight = eng::Mathf::Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
    const eng::Vec3 velocity = rigid ? rigid->Velocity() : eng::Vec3{};
    const float wantedDistance =
        distance + (distanceBasedOnVelocity ? velocity.Magnitude() * distanceMultiplier : 0.0f);
    currentDistance =
        eng::Mathf::Lerp(currentDistance, wantedDistance, Clamp01(distanceZoomSpeed * dt));
    velocityDir = target->InverseTransformDirection(velocity);
    // Look requests aim the next frame's view.
    if (lookLeft) wantedRotationAngle = carYaw - 90;
    if (lookRight) wantedRotationAngle = carYaw + 90;
    if (lookBack) wantedRotationAngle = carYaw + 180;
    currentRotation = eng::Quat::Euler(0, currentRotationAngle, 0);
    wantedPosition = car - currentRotation * eng::Vec3::Forward() * currentDistance;
    wantedPosition.y = currentHeight;
    self.SetPosition(wantedPosition);
    self.LookAt(car + eng::Vec3::Up() * lookAtHeight);
}

const eng::Transform* PlayerCamera::CurrentMarker() const {
    if (index < 0 || index >= static_cast<int>(fixedCamPosition.size())) return nullptr;
    return fixedCamPosition[static_cast<size_t>(index)].Get();
}

void PlayerCamera::MarkerView(eng::Camera* camera, float lookBackOffset) {
    SetDriverVisible(camera, false);
    const eng::Transform* marker = CurrentMarker();
    if (marker == nullptr) return;
    eng::Transform& self = GetTransform();
    currentRotationAngle = self.EulerAngles().y;
    const float yaw = lookBack ? x + 180 : x;
    self.SetRotation(marker->Rotation() * eng::Quat::Euler(y, yaw, 0));
    // Looking back, the camera moves along the way it now faces, clear of the car behind it.
    self.SetPosition(lookBack ? marker->Position() + self.Forward() * lookBackOffset
                              : marker->Position());
}

void PlayerCamera::FirstPersonView() {
    const eng::Transform* marker = CurrentMarker();
    if (marker == nullptr) return;
    const float dt = eng::Time::DeltaTime();
    if (allowOrbit) {
        x += orbitX * xSpeed * dt;
        y -= orbitY * ySpeed * dt;
    }
    if (orbitX != 0 || orbitY != 0) {
        autoSnapTimer = 0;
    } else {
        autoSnapTimer += dt;
        if (autoSnapRotation && autoSnapTimer >= kAutoSnapDelay) {
            x = eng::Mathf::Lerp(x, 0, Clamp01(kAutoSnapRate * dt));
            y = eng::Mathf::Lerp(y, 0, Clamp01(kAutoSnapRate * dt));
        }
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    x = ClampAngle(x, xMinLimit, xMaxLimit);
    GetTransform().SetRotation(marker->Rotation() * eng::Quat::Euler(y, x, 0));
    GetTransform().SetPosition(marker->Position());
}

float PlayerCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void PlayerCamera::SwitchCameras() {
    ++index;
    CycleCameraPositions();
}

void PlayerCamera::CycleCameraPositions() {
    const int markers = static_cast<int>(fixedCamPosition.size());
    if (index >= 0 && index < markers) {
        const eng::Transform* marker = fixedCamPosition[static_cast<size_t>(index)].Get();
        const ChildCameraPosition* place =
            marker != nullptr ? marker->GetEntity().GetComponent<ChildCameraPosition>() : nullptr;
        const CameraMode mode = place != nullptr ? place->mode : CameraMode::Fixed;
        cameraMode = mode == CameraMode::FirstPerson || mode == CameraMode::BonnetCam
                         ? mode
                         : CameraMode::Fixed;
        return;
    }
    // Past the last marker (or before the first): back to the chase view behind the car. A
    // replay would hand over to the cinematic camera here; this game has no replay yet.
    if (target) currentRotationAngle = target->EulerAngles().y;
    cameraMode = CameraMode::Chase;
    index = -1;
}

}  // namespace Vrek
