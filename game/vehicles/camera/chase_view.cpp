/*
 * Moves a camera behind a car in one damped step per call, easing heading, height and distance by
 * a fraction of the remaining gap. Heading and height are read back from the camera on entry,
 * while the distance and the wanted heading carry over between calls in the object's fields.
 */
#include "game/vehicles/camera/chase_view.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/physics/layers.h"

namespace Vrek {

namespace {

// A damping rate times a long frame can pass 1; capped, the step lands on its goal instead of
// overshooting it.
float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void ChaseView::ShowDriver(eng::Camera* camera, bool visible) {
    const int layer = eng::Layers::NameToLayer(kPlayerDriverLayer);
    // A negative layer cannot be used as a shift count, so the mask is then left alone.
    if (camera == nullptr || layer < 0) return;
    const uint32_t bit = 1u << layer;
    camera->SetCullingMask(visible ? camera->CullingMask() | bit : camera->CullingMask() & ~bit);
}

void ChaseView::Chase(const Frame& frame) {
    ShowDriver(frame.lens, true);
    eng::Transform& self = frame.camera;
    const eng::Vec3 car = frame.followed.Position();
    const float carYaw = frame.followed.EulerAngles().y;
    const float dt = frame.dt;
    const bool looking = frame.lookRequests && (lookLeft || lookRight || lookBack);
    wantedHeight = car.y + height;
    currentHeight = self.Position().y;
    currentRotationAngle = self.EulerAngles().y;
    // While a request is held, the goal set at the end of the previous step stands.
    if (!looking) wantedRotationAngle = carYaw;
    currentRotationAngle = eng::Mathf::LerpAngle(currentRotationAngle, wantedRotationAngle,
                                                 Clamp01(rotationDamping * dt));
    currentHeight = eng::Mathf::Lerp(currentHeight, wantedHeight, Clamp01(heightDamping * dt));
    const eng::Vec3 velocity = rigid ? rigid->Velocity() : eng::Vec3{};
    // With the default settings a speed of 40 gives 5 + 40 * 0.05 = 7.
    const float wantedDistance =
        distance + (distanceBasedOnVelocity ? velocity.Magnitude() * distanceMultiplier : 0.0f);
    currentDistance =
        eng::Mathf::Lerp(currentDistance, wantedDistance, Clamp01(distanceZoomSpeed * dt));
    velocityDir = frame.followed.InverseTransformDirection(velocity);
    // Look requests aim the next frame's view.
    if (frame.lookRequests) {
        // The last test wins, so looking back overrides either side.
        if (lookLeft) wantedRotationAngle = carYaw - 90;
        if (lookRight) wantedRotationAngle = carYaw + 90;
        if (lookBack) wantedRotationAngle = carYaw + 180;
    }
    currentRotation = eng::Quat::Euler(0, currentRotationAngle, 0);
    wantedPosition = car - currentRotation * eng::Vec3::Forward() * currentDistance;
    wantedPosition.y = currentHeight;
    self.SetPosition(wantedPosition);
    self.LookAt(car + eng::Vec3::Up() * lookAtHeight);
}

}  // namespace Vrek
