#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/common/car_control.h"

namespace eng {
class Collision;
}

namespace Vrek {
class CameraShake;
}  // namespace Vrek

namespace Dravo {

class VehicleController;

// The player's controls as the car's inputs: steering, throttle and brake from the virtual axes
// (touch controls, keys and pads), reverse at a standstill after a short gear change, engine
// stalls after hard hits, engine damage that cuts the throttle, the red-light hold and the
// traction help at low speed.
class VehicleStandardInput : public Vrek::PlayerInputControl {
public:
    enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };

    eng::Handle<VehicleController> target;
    bool continuousForwardAndReverse = true;
    ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
    std::string steerAxis = "Horizontal";
    std::string throttleAndBrakeAxis = "Vertical";
    std::string throttleAxis = "Fire2";
    std::string brakeAxis = "Fire3";
    std::string handbrakeAxis = "Jump";
    bool carStalled = false;
    float stalledTimer = 0;
    float impactforcex = 0;
    float impactforcey = 0;
    float impactforcez = 0;
    float impactforcetotal = 0;
    int engineDamage = 0;
    int badEngineDamageLevel = 10;
    int extremeEngineDamageLevel = 15;
    bool orangeEngineLightActivated = false;
    bool redEngineLightActivated = false;
    // The player camera's shake, played on a strong hit (the player's car only).
    eng::Handle<Vrek::CameraShake> cameraShakeFeedback;
    float origMaxBrakeForce = 0;
    float origBrakeBalance = 0;
    float origHandlingBias = 0;
    float origTireFriction = 0;
    bool switchingToReverseGear = false;
    bool reversing = false;

    static constexpr float kReverseGearSeconds = 0.8f;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool CarStalled() const override { return carStalled; }
    int EngineDamageCount() const override { return engineDamage; }
    void AdjustForReds() override;
    void AdjustBackAfterReds() override;
    void AdjustVehicleAtSlowSpeeds() override;
    // Toggles the HUD's engine light.
    void EngineLightOnOff();

    // The effects of one hit: impulse in world axes (N·s) and the closing speed (m/s).
    void TakeImpact(float impulseX, float impulseY, float impulseZ, float relativeSpeed);

private:
    // The throttle and brake the controls ask for, before the car's rules.
    void ReadPedals(float& throttle, float& brake) const;
    void ApplyReverse(const VehicleController& car, float& throttle, float& brake);
    float DamageShare();
    // Routines of the car, so they end by themselves also while the race has this component
    // switched off (a knock-out, a retirement, the finish).
    eng::Routine Stall(float seconds);
    eng::Routine ChangeToReverse();

    // Saved values of the red-light hold; held while they are in force.
    bool holdingForReds_ = false;
};

}  // namespace Dravo
