#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng {
class Transform;
}

namespace Vrek {

// The last look of a menu camera: the rotation that looks at its target, and the look vector.
struct MenuCameraLook {
    eng::Quat newRot;
    eng::Vec3 relPos;
};

// One frame of a menu scene's camera flight: the camera moves the fraction
// clamp01(frameTime / moveSpeed) of the way to `marker` (so it never overshoots), then turns
// towards `target` by at most runningTime x rotateSpeed degrees. A target at the camera's own
// position gives no direction to look along, so the rotation stays as it is.
MenuCameraLook MenuCameraStep(eng::Transform& camera, eng::Vec3 marker, eng::Vec3 target,
                              float frameTime, float moveSpeed, float rotateSpeed,
                              float runningTime, MenuCameraLook last);

// The turn of the step: `from` towards `to` by at most maxDegrees, the angle between the two
// measured as 2 acos(min(1, |from . to|)).
eng::Quat TurnTowards(eng::Quat from, eng::Quat to, float maxDegrees);

}  // namespace Vrek
