#pragma once

// The pure maths of the drive train and brakes, kept free of the engine so it can be checked on
// its own. Speeds in m/s, forces in N.
namespace Dravo {

// The bias curve B(x, s): s = 0.5 gives x, lower s sags the curve, higher s bulges it; x outside
// (0, 1) clamps to 0 or 1, and s at or below 0 (at or above 1) gives 0 (1) inside.
float BiasCurve(float x, float shape);

// Front/rear weighting of a per-wheel limit for a wheel at `position` along the car (1 front
// axle, 0 rear axle): balance 0.5 gives both axles the full limit, 1 only the front, 0 the rear.
float AxleWeight(float balance, float position);

// How hard a wheel is driven (positive) or braked (negative) for the inputs: |throttle| scaled
// up so that rolling resistance r is beaten at full throttle, less the brake.
float ThrottleDemand(float throttle, float brake, float rollingResistance);

// The drive force against speed of one driven wheel.
struct DriveCurve {
    float maxForce = 0;    // the wheel's share of the drive force at rest
    float topForward = 0;  // forward speed at which the force along the motion reaches 0
    float topReverse = 0;  // the same in reverse
    float shape = 0.5f;    // the bias curve's shape: higher keeps more force towards top speed

    // The force for a demanded force (signed: positive drives forwards) at `speed` along the
    // car (negative in reverse). At or above top speed the wheel resists the motion instead.
    float ForceAt(float speed, float demanded) const;
};

}  // namespace Dravo
