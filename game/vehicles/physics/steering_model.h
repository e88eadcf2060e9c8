#pragma once

#include "engine/math/vec3.h"

// The pure maths of steering, kept free of the engine so it can be checked on its own. Angles in
// degrees, positive to the right.
namespace Dravo {

// The angle between the car's heading and its velocity, in the plane across `up`: positive when
// the velocity points to the car's right, 0 when the car barely moves.
float SlideAngle(eng::Vec3 forward, eng::Vec3 up, eng::Vec3 velocity);

// The counter-steer the assist adds into a slide at `speed` (m/s along the car): none below a
// 2-degree slide, full from 3 degrees, fading in between 0.1 and 3 m/s.
float SteeringAssistAngle(float slideAngle, float speed, float ratio);

// The steered wheels' angle: the steer input over the full lock plus the assist, held within
// the lock.
float WheelSteerAngle(float maxSteerAngle, float steerInput, float assistAngle);

}  // namespace Dravo
