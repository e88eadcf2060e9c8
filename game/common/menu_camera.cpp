#include "game/common/menu_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace Vrek {

namespace {

// Below this squared distance the target sits on the camera.
constexpr float kNoDirection = 1e-10f;

}  // namespace

eng::Quat TurnTowards(eng::Quat from, eng::Quat to, float maxDegrees) {
    const float dot = std::fabs(eng::Quat::Dot(from, to));
    const float angle = 2.0f * std::acos(std::min(1.0f, dot)) * eng::Mathf::Rad2Deg;
    if (dot > 0.999999f || angle == 0.0f) return to;
    return eng::Quat::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

MenuCameraLook MenuCameraStep(eng::Transform& camera, eng::Vec3 marker, eng::Vec3 target,
                              float frameTime, float moveSpeed, float rotateSpeed,
                              float runningTime, MenuCameraLook last) {
    // A speed of 0 or less would divide by nothing: the camera is on its marker at once.
    const float t = moveSpeed > 0 ? eng::Mathf::Clamp01(frameTime / moveSpeed) : 1.0f;
    const eng::Vec3 from = camera.Position();
    // A whole step lands on the marker exactly, not a rounding error beside it.
    const eng::Vec3 position = t >= 1 ? marker : from + (marker - from) * t;
    camera.SetPosition(position);

    const eng::Vec3 look = target - position;
    if (look.SqrMagnitude() < kNoDirection) return last;
    const MenuCameraLook next{eng::Quat::LookRotation(look), look};
    camera.SetRotation(TurnTowards(camera.Rotation(), next.newRot, runningTime * rotateSpeed));
    return next;
}

}  // namespace Vrek
