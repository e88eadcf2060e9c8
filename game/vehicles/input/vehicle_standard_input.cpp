/*
 * Drives a car from the input axes and keeps its engine damage and stalls. Each FixedUpdate reads
 * the pedals, works out reverse, cuts the throttle by the damage share and writes the result to
 * the car. Collisions come in through TakeImpact, which raises the damage and may start a Stall,
 * seen by FixedUpdate as carStalled. AdjustForReds and AdjustBackAfterReds are a pair: the first
 * saves the car's handling values, the second puts them back.
 */
#include "game/vehicles/input/vehicle_standard_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/vehicles/camera/camera_shake.h"
#include "game/vehicles/input/engine_damage_level.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

namespace {

using eng::Mathf::Clamp;
using eng::Mathf::Clamp01;

constexpr float kStandstill = 0.1f;
constexpr float kPedalPressed = 0.1f;
constexpr float kRedLightBrake = 0.5f;
constexpr float kImpactScale = 100;
// Each strength reached adds one damage, so a single hit of 250 adds 2.
constexpr float kDamageImpacts[] = {70, 200, 300};
constexpr float kStallImpact = 220;
// A hit this strong shakes the player's camera; the shake is full from the stall's strength on.
constexpr float kShakeImpact = 20;
constexpr float kStallFrom = 2;
constexpr float kStallTo = 3;
// The red-light hold: strong brakes, all on the front, a calm handling balance and sticky tyres.
constexpr float kRedsBrakeForce = 6000;
constexpr float kRedsBrakeBalance = 1.0f;
constexpr float kRedsHandlingBias = 0.45f;
constexpr float kRedsTireFriction = 2.0f;
constexpr float kSlowSpeed = 10;
constexpr float kSlowTractionRatio = 0.9f;

// False without a race manager, so a car outside a race is not held.
bool InRedLights() {
    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    return race != nullptr && race->_raceState == Vrek::RaceState::RedLights;
}

}  // namespace

void VehicleStandardInput::OnEnable() {
    if (!target) target = GetComponent<VehicleController>();
    if (CompareTag(Vrek::kPlayerTag) && !cameraShakeFeedback)
        cameraShakeFeedback = eng::Entity::FindObjectOfType<Vrek::CameraShake>();
}

void VehicleStandardInput::Start() {
    VehicleController* car = target.Get();
    if (car == nullptr) return;
    car->tractionControl = true;
    car->tractionTriggered = true;
    // Saved here as well as in AdjustForReds, so that AdjustBackAfterReds has the car's own values
    // to write even if no hold came before it.
    origMaxBrakeForce = car->maxBrakeForce;
    origBrakeBalance = car->brakeBalance;
    origHandlingBias = car->handlingBias;
    origTireFriction = car->tireFriction;
}

// Counts frame time until it exceeds `seconds`. While carStalled is set FixedUpdate zeroes the
// pedals, but steering and handbrake still reach the car.
eng::Routine VehicleStandardInput::Stall(float seconds) {
    carStalled = true;
    stalledTimer = 0;
    while (stalledTimer <= seconds) {
        co_await eng::NextFrame{};
        stalledTimer += eng::Time::DeltaTime();
    }
    carStalled = false;
    stalledTimer = 0;
}

eng::Routine VehicleStandardInput::ChangeToReverse() {
    switchingToReverseGear = true;
    // Set before the wait, so physics steps during the pause find it set and start no second
    // change. It stays set afterwards, until ApplyReverse sees the car moving forwards again.
    reversing = true;
    co_await eng::WaitForSeconds{kReverseGearSeconds};
    switchingToReverseGear = false;
}

void VehicleStandardInput::ReadPedals(float& throttle, float& brake) const {
    if (throttleAndBrakeInput == ThrottleAndBrakeInput::SingleAxis) {
        // One axis serves both pedals: 0.7 is throttle 0.7 and brake 0, while -0.7 is throttle 0
        // and brake 0.7.
        const float v = eng::VirtualInput::GetAxis(throttleAndBrakeAxis);
        throttle = Clamp01(v);
        brake = Clamp01(-v);
        return;
    }
    throttle = Clamp01(eng::VirtualInput::GetAxis(throttleAxis));
    brake = Clamp01(eng::VirtualInput::GetAxis(brakeAxis));
}

// A negative throttle asks for reverse. In continuous mode the brake pedal becomes reverse once
// the car is no longer moving forwards: at rest, brake 0.8 turns into throttle -0.8 and brake 0.
// Above 0.1 forwards both pedals stay as read. Without that mode, the brake pedal reverses only
// while a Control key is held.
void VehicleStandardInput::ApplyReverse(const VehicleController& car, float& throttle,
                                        float& brake) {
    if (!continuousForwardAndReverse) {
        if (eng::VirtualInput::GetKey(eng::Key::LeftControl) ||
            eng::VirtualInput::GetKey(eng::Key::RightControl)) {
            throttle = -brake;
            brake = 0;
        }
        return;
    }
    const float speed = car.m_speed;
    if (speed > kStandstill) {
        reversing = false;
    } else if (brake > kPedalPressed) {
        throttle = -brake;
        brake = 0;
        if (!reversing) StartRoutine(ChangeToReverse());
    } else if (throttle > kPedalPressed) {
        // Rolling backwards, the throttle brakes the car first.
        if (speed < -kStandstill) {
            brake = throttle;
            throttle = 0;
        } else {
            brake = 0;
        }
    } else {
        // At rest or rolling backwards, pedals at 0.1 or less count as not pressed.
        throttle = 0;
        brake = 0;
    }
}

void VehicleStandardInput::FixedUpdate() {
    VehicleController* car = target.Get();
    if (car == nullptr) return;
    const float steer = Clamp(eng::VirtualInput::GetAxis(steerAxis), -1.0f, 1.0f);
    const float handbrake = Clamp01(eng::VirtualInput::GetAxis(handbrakeAxis));
    float throttle = 0;
    float brake = 0;
    ReadPedals(throttle, brake);
    const bool reds = InRedLights();
    // ApplyReverse is skipped here, so neither a stall nor the red lights can start a change into
    // reverse.
    if (carStalled || reds) {
        throttle = 0;
        brake = 0;
    } else {
        ApplyReverse(*car, throttle, brake);
    }
    // Has to follow the block above, which would otherwise zero the holding brake along with the
    // pedals.
    if (reds) brake = kRedLightBrake;
    // Reverse is cut too, as the throttle may be negative: -1 at the Bad level becomes -0.4. The
    // call runs on each step, even in a stall, so a warning does not wait for the driver to press
    // the throttle.
    throttle *= DamageShare();

    car->steerInput = steer;
    car->handbrakeInput = handbrake;
    car->throttleInput = switchingToReverseGear ? 0.0f : throttle;
    car->brakeInput = switchingToReverseGear ? 0.0f : brake;
}

float VehicleStandardInput::DamageShare() {
    const EngineDamageLevel level =
        EngineDamageLevelOf(engineDamage, badEngineDamageLevel, extremeEngineDamageLevel);
    // A car other than the player's counts its damage and loses power, but warns no one.
    if (level != EngineDamageLevel::Sound && CompareTag(Vrek::kPlayerTag)) {
        // Each level has its own flag, so this per-step call warns once for Bad and once more if
        // Extreme follows.
        bool& given = level == EngineDamageLevel::Extreme ? redEngineLightActivated
                                                          : orangeEngineLightActivated;
        if (!given) {
            given = true;
            if (level == EngineDamageLevel::Bad) StartEngineLightBlink(*this);
            WarnOfEngineDamage(level);
        }
    }
    return ThrottleShare(level);
}

void VehicleStandardInput::EngineLightOnOff() {
    ToggleEngineLight();
}

void VehicleStandardInput::OnCollisionEnter(const eng::Collision& collision) {
    TakeImpact(collision.impulse.x, collision.impulse.y, collision.impulse.z,
               collision.relativeVelocity.Magnitude());
}

void VehicleStandardInput::TakeImpact(float impulseX, float impulseY, float impulseZ,
                                      float relativeSpeed) {
    // The strongest single axis decides, not the sum, and direction does not matter. An impulse of
    // (-25000, 3000, 8000) gives 250, 30 and 80: the 250 shakes the player's camera, adds 2 damage
    // and stalls the engine for 2 to 3 seconds. The relative speed is stored but decides nothing
    // here.
    impactforcex = std::abs(impulseX) / kImpactScale;
    impactforcey = std::abs(impulseY) / kImpactScale;
    impactforcez = std::abs(impulseZ) / kImpactScale;
    impactforcetotal = relativeSpeed;
    const float strongest = std::max({impactforcex, impactforcey, impactforcez});
    if (strongest >= kShakeImpact && CompareTag(Vrek::kPlayerTag)) {
        if (Vrek::CameraShake* shake = cameraShakeFeedback.Get())
            shake->Shake(strongest / kStallImpact);
    }
    for (const float level : kDamageImpacts) {
        if (strongest >= level) ++engineDamage;
    }
    // A hit during a stall joins it rather than starting a second one.
    if (strongest >= kStallImpact && !carStalled)
        StartRoutine(Stall(eng::Random::Range(kStallFrom, kStallTo)));
}

void VehicleStandardInput::AdjustForReds() {
    VehicleController* car = target.Get();
    if (car == nullptr) return;
    // A second call while held must not save the hold's own values as the car's.
    if (!holdingForReds_) {
        origMaxBrakeForce = car->maxBrakeForce;
        origBrakeBalance = car->brakeBalance;
        origHandlingBias = car->handlingBias;
        origTireFriction = car->tireFriction;
        holdingForReds_ = true;
    }
    car->maxBrakeForce = kRedsBrakeForce;
    car->brakeBalance = kRedsBrakeBalance;
    car->handlingBias = kRedsHandlingBias;
    car->tireFriction = kRedsTireFriction;
}

// Clearing the flag makes the next AdjustForReds save afresh, so changes made to the car between
// two holds are kept.
void VehicleStandardInput::AdjustBackAfterReds() {
    VehicleController* car = target.Get();
    if (car == nullptr) return;
    car->maxBrakeForce = origMaxBrakeForce;
    car->brakeBalance = origBrakeBalance;
    car->handlingBias = origHandlingBias;
    car->tireFriction = origTireFriction;
    holdingForReds_ = false;
}

void VehicleStandardInput::AdjustVehicleAtSlowSpeeds() {
    VehicleController* car = target.Get();
    // The speed is signed, so standing still and reversing count as slow too.
    if (car == nullptr || car->tractionTriggered || car->m_speed > kSlowSpeed) return;
    car->tractionControl = true;
    car->tractionControlRatio = kSlowTractionRatio;
}

}  // namespace Dravo
