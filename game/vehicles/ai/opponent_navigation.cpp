/*
 * Turns the race path and the attack target into throttle, brake and steering. Drive runs once per
 * physics step and passes its results along in members: attack geometry first, then the aggression
 * level, the point to steer at, the caution, the wanted speed and finally the inputs. Each stage
 * reads what the earlier ones stored, so their order matters. A finished car goes through the same
 * stages, but its target and speed are then replaced by a slow run along the path.
 */
#include <cmath>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "engine/physics/rigidbody.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

namespace {

constexpr float kInFrontDegrees = 90;
constexpr float kGrassSpeedShare = 0.3f;
constexpr float kGrassSensitivityShare = 0.05f;
constexpr float kFinishedSpeedShare = 0.3f;
constexpr float kWrongWaySpeedShare = 0.2f;
constexpr float kStalledBrake = 0.3f;
constexpr float kBlockBrakeForce = 20000;
constexpr float kBlockBrakeSlip = 5000;
constexpr float kRaceBrakeForce = 5000;
constexpr float kRaceBrakeSlip = 1000;
constexpr float kLeftGridDistance = 10;

// Zero is straight ahead and positive is to the right: a local point (1, 0, 1) gives 45 degrees.
// Height is ignored.
float HorizontalDegrees(eng::Vec3 local) {
    return std::atan2(local.x, local.z) * eng::Mathf::Rad2Deg;
}

}  // namespace

float OpponentControl::Cautious(float speed) const {
    // Blends from full speed to speed * cautionSpeed as cautionRequired goes from 0 to 1. With
    // speed 50, cautionSpeed 0.3 and cautionRequired 0.5 the result is 50 + 0.5 * (15 - 50) =
    // 32.5.
    return speed + cautionRequired * (speed * cautionSpeed - speed);
}

void OpponentControl::AttackGeometry() {
    const eng::Transform* enemy = targetAttack.Get();
    if (enemy == nullptr) {
        // An infinite distance fails the "closer than" tests. The angle, speed and point keep old
        // values, so readers must check for a target before using them.
        attackDistance_ = eng::Mathf::Infinity;
        carAttackInFront = false;
        return;
    }
    const eng::Transform& car = GetTransform();
    const eng::Vec3 towards = enemy->Position() - car.Position();
    attackDistance_ = towards.Magnitude();
    attackAngle_ = towards == eng::Vec3::Zero() ? 0 : eng::Vec3::Angle(car.Forward(), towards);
    carAttackInFront = attackAngle_ <= kInFrontDegrees;
    const eng::Rigidbody* body = enemy->GetEntity().GetComponent<eng::Rigidbody>();
    const eng::Vec3 velocity = body != nullptr ? body->Velocity() : eng::Vec3::Zero();
    attackSpeed_ = velocity.Magnitude();
    // Position plus one second of velocity: a rival doing 30 m/s is aimed at 30 m ahead of itself.
    // Without a rigidbody this is simply its position.
    attackPoint_ = enemy->Position() + velocity;
}

// Returns the point to steer at and leaves in target the transform whose heading WorkOutCaution
// compares with the car's. Drive has already made sure that the path target exists.
eng::Vec3 OpponentControl::ChooseTarget() {
    eng::Transform* path = stats->target.Get();
    target = path;
    const eng::Transform* enemy = targetAttack.Get();
    const float h = attackDistance_;
    const bool wrongWay = WrongWay();
    // The look-ahead point is moved to where the attacked car will be in a second; the progress
    // tracker puts it back on the path in its next update.
    const auto leadTheEnemy = [&] {
        path->SetPosition(attackPoint_);
        return attackPoint_;
    };
    if (onGrass || enemy == nullptr) return path->Position();
    if (h <= 20 && carAttackInFront && agroMeter >= 5 && !wrongWay) {
        // The test is for exactly 5, so a single bump that lifts the meter to 6 lets the car
        // attack a rival that is not the leader.
        if (agroMeter == 5 && !leadingCarAttack) return path->Position();
        // For a rival in front: over 10 m stay on the path, from 10 down to 5 m aim where it will
        // be, and within 5 m aim at the car itself.
        if (h > 10) return path->Position();
        if (h > 5) return leadTheEnemy();
        target = targetAttack;
        return enemy->Position();
    }
    // A rival in front at these distances was handled above, so these two lines concern one behind
    // the car.
    if (h <= 3 && agroMeter >= 10 && !wrongWay) return path->Position();
    if (h <= 10 && agroMeter >= 10 && !wrongWay) return leadTheEnemy();
    return path->Position();
}

void OpponentControl::WorkOutCaution(const eng::Transform& steerAt) {
    const eng::Transform& car = GetTransform();
    aproachingAngle = eng::Vec3::Angle(car.Forward(), steerAt.Forward());
    const eng::Rigidbody* body = body_.Get();
    spinningAngle = body != nullptr ? body->AngularVelocity().Magnitude() * cautionAmount : 0.0f;
    // The larger of the two angles decides. A spin of 1 rad/s times cautionAmount 30 gives 30,
    // which beats a 20 degree bend; 30 / 45 is about 0.67. A cautionAngle of 0 means no caution
    // and avoids dividing by zero.
    cautionRequired =
        cautionAngle != 0
            ? eng::Mathf::Clamp01(std::max(spinningAngle, aproachingAngle) / cautionAngle)
            : 0.0f;
}

float OpponentControl::WantedSpeed() const {
    const float cruise = Cautious(topSpeed);
    if (onGrass) return cruise * kGrassSpeedShare;
    if (agroMeter < 5) return cruise;
    if (!targetAttack) return WrongWay() ? cruise * kWrongWaySpeedShare : cruise;
    const float h = attackDistance_;
    const bool wrongWay = WrongWay();
    // An aggressive car with its rival behind lets it catch up by matching a share of its speed.
    // At 40 m/s without caution that is 34 when the rival is 30 m back and 36 when it is 10 m
    // back.
    if (agroMeter >= 10 && h <= 50 && !carAttackInFront && !wrongWay) {
        const float e = attackSpeed_;
        // With the rival almost touching and nearly straight behind, the car drops to a tenth of
        // the rival's speed.
        if (h <= 3 && attackAngle_ >= 160) return e * 0.1f;
        // A rival more than 15 m/s faster closes the gap by itself, so the car keeps near its own
        // cruising speed.
        if (e - currentSpeed > 15) return h > 15 ? cruise * 0.9f : cruise;
        return Cautious(e) * (h <= 15 ? 0.9f : 0.85f);
    }
    if (agroMeter >= 10 && h >= 30) return cruise * 0.1f;
    if (h <= 4 && carAttackInFront && !wrongWay) return cruise;
    return wrongWay ? cruise * kWrongWaySpeedShare : cruise;
}

float OpponentControl::ThrottleFor(float wanted) const {
    const float noise =
        eng::PerlinNoise(eng::Time::GameTime() * accelerationFluctationRate, randomValue);
    // Positive results are throttle, negative ones braking. Being 0.5 m/s too slow at sensitivity
    // 0.8 gives 0.4; a wander of 0.25 with noise at 0 cuts that to 0.3.
    return eng::Mathf::Clamp(throttleSensitvity * (wanted - currentSpeed), -1.0f, 1.0f) *
           (1 - accelerationWander + noise * accelerationWander);
}

void OpponentControl::Drive() {
    Statistics& own = *stats;
    const Dravo::VehicleController& car = *dravo_controller;
    currentSpeed = car.m_speed;
    topSpeed = brakezone || own.knockedOut ? brakeSpeed : car.maxSpeedForward;
    if (!own.target) return;
    if (!searchingForTarget) GetClosestEnemy();
    // Needs the target just searched for, and must run before ChooseTarget and WantedSpeed, which
    // read the distance and angle it stores.
    AttackGeometry();
    ApplyAggressionRules();

    offsetTargetPos = ChooseTarget();
    WorkOutCaution(*target);
    requiredSpeed = WantedSpeed();
    // On grass the switch between sensitivities sits at 5% of top speed, for example 2.5 m/s at
    // 50, and not at the wanted speed.
    const float compared = onGrass ? topSpeed * kGrassSensitivityShare : requiredSpeed;
    throttleSensitvity = compared < currentSpeed ? brakeSensitivity : accelerationSensitivity;
    throttle = ThrottleFor(requiredSpeed);
    if (own.finishedRace) {
        target = own.target;
        offsetTargetPos = target->Position();
        requiredSpeed = Cautious(topSpeed) * kFinishedSpeedShare;
        throttle = ThrottleFor(requiredSpeed);
    }

    steerVector = GetTransform().InverseTransformPoint(offsetTargetPos);
    // At the default sensitivity of 0.01 a point 30 degrees to the right gives 0.3, and full lock
    // would need 100 degrees.
    float steer = eng::Mathf::Clamp(HorizontalDegrees(steerVector) * steerSensitivity, -1.0f, 1.0f);
    // Rolling backwards the steering is mirrored; the reverse routine mirrors it itself, so it is
    // not mirrored twice (which would swing the nose away from the path).
    if (currentSpeed < 0 && !reverse) steer = -steer;
    newSteer = steer;
    FeedInputs(steer);
    if (!leftGrid_) NoteLeavingTheGrid();
}

void OpponentControl::NoteLeavingTheGrid() {
    const float moved = (GetTransform().Position() - gridPosition_).SqrMagnitude();
    if (moved < kLeftGridDistance * kLeftGridDistance) return;
    leftGrid_ = true;
    eng::Log::Info(fmt::format("{} left the grid", stats->racerDetails.racerName));
}

void OpponentControl::FeedInputs(float steer) {
    Dravo::VehicleController& car = *dravo_controller;
    // One signed throttle becomes two inputs: -0.4 gives motor 0 and brake 0.4. While reversing,
    // the motor is fixed at -1 whatever the throttle says.
    const float motor = reverse ? -1.0f : eng::Mathf::Clamp(throttle, 0.0f, 1.0f);
    const float brake = eng::Mathf::Clamp(-throttle, 0.0f, 1.0f);
    // The side rays' push counts twice, so a car alongside outweighs a small path correction.
    const float steering = (reverse ? -steer : steer) + 2 * avoidanceSteer;
    const RaceManager* race = RaceManager::instance.Get();
    const bool held = aiState == AiState::Carstalled || stats->knockedOut ||
                      (race != nullptr && race->_raceState == RaceState::RedLights);
    if (held) {
        car.throttleInput = 0;
        car.brakeInput = kStalledBrake;
    } else {
        car.throttleInput = motor;
        const bool blocking = BlocksTheStart();
        car.brakeInput = blocking ? 1.0f : brake;
        // Both limits are written again in each step the car is not held, so the strong blocking
        // values disappear once the block ends.
        car.maxBrakeForce = blocking ? kBlockBrakeForce : kRaceBrakeForce;
        car.brakeForceToMaxSlip = blocking ? kBlockBrakeSlip : kRaceBrakeSlip;
    }
    car.handbrakeInput = 0;
    car.steerInput = steering;
}

}  // namespace Vrek
