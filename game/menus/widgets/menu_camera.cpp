/*
 * Keeps a wanted yaw, pitch and distance apart from the current ones and closes part of the gap
 * each frame. Update decides whether orbit input counts; LateUpdate then reads it, eases, clamps
 * and places the camera, and does nothing without a target.
 */
#include "game/menus/widgets/menu_camera.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/quat.h"

namespace Vrek {

namespace {

constexpr float kInputScale = 0.02f;
constexpr float kFirstYaw = -4;
constexpr float kFirstPitch = 18;

}  // namespace

void MenuCamera::Start() {
    canOrbit = true;
    newDistance = distance;
    velX = kFirstYaw;
    velY = kFirstPitch;
    allowTouchOrbit = true;
}

void MenuCamera::Update() {
    orbit = allowTouchOrbit ? eng::Input::TouchCount() == 1 : eng::Input::GetButton("Fire2");
}

void MenuCamera::SetValues(float a, float b) {
    velX = a;
    velY = b;
}

// One turn at most is taken off: 370 becomes 10, but 800 becomes 440 and then meets the limit.
float MenuCamera::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void MenuCamera::ReadOrbitInput() {
    if (!allowTouchOrbit) {
        velX += eng::Input::GetAxis("Mouse X") * xSpeed * kInputScale;
        velY -= eng::Input::GetAxis("Mouse Y") * ySpeed * kInputScale;
        return;
    }
    const eng::Touch* first = eng::Input::GetTouch(0);
    if (first == nullptr || first->phase != eng::TouchPhase::Moved) return;
    touch = *first;
    velX += touch.deltaPosition.x * xSpeed * kInputScale;
    velY -= touch.deltaPosition.y * ySpeed * kInputScale;
}

void MenuCamera::LateUpdate() {
    if (!target) return;
    if (canOrbit && orbit) ReadOrbitInput();
    // The share of the gap closed this frame: 0.02 seconds moves 2% of the way. Capped at 1 so a
    // long frame cannot overshoot.
    const float ease = std::clamp(eng::Time::DeltaTime(), 0.0f, 1.0f);
    y += (velY - y) * ease;
    x += (velX - x) * ease;
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    // The wanted pitch is limited too, or drags past the limit would pile up and have to be undone
    // first.
    velY = ClampAngle(velY, yMinLimit, yMaxLimit);
    const eng::Quat rotation = eng::Quat::Euler({y, x, 0});
    GetTransform().SetRotation(rotation);
    // The scroll first, then the limits, so a zoom can never carry the camera past them.
    newDistance -= eng::Input::GetAxis("Mouse ScrollWheel") * zoomMultiplier;
    newDistance = std::clamp(newDistance, distanceMin, distanceMax);
    distance += (newDistance - distance) * ease;
    GetTransform().SetPosition(target->Position() + rotation * eng::Vec3{0, 0, -distance});
}

}  // namespace Vrek
