#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "game/vehicles/physics/vehicle_impact.h"

namespace eng {
class Rigidbody;
}

namespace Dravo {

class VehicleWheel;

// The car physics on the car's root entity, next to its Rigidbody: one ray per wheel
// (VehicleWheel children) each physics step for suspension and ground contact, tyre forces from
// load and grip, the drive force curve, brakes, steering with its assist, and aerodynamic drag and
// downforce. Speeds in m/s, forces in N, angles in degrees. A wheel's position along the car is p:
// 1 on the front axle, 0 on the rear axle.
class VehicleController final : public eng::Component {
public:
    // Top speeds: the drive force along the motion falls to 0 here, and beyond it the driven
    // wheels resist.
    float maxSpeedForward = 27.78f;
    float maxSpeedReverse = 12.0f;
    // Overall tyre grip factor.
    float tireFriction = 1.0f;
    // Raises the point where a wheel's sideways force acts, by this times the wheel's
    // forceApplicationHeight; 0 acts at the ground (most body roll).
    float antiRoll = 0.2f;
    // Steer angle at full input, and the hard limit of the final angle.
    float maxSteerAngle = 35.0f;
    // Front/rear weighting of the brake force; 0.5 gives both axles the full force.
    float brakeBalance = 0.5f;
    // Front/rear share of the grip.
    float tireFrictionBalance = 0.5f;
    // Where drag and downforce act: rear axle + clamp01(aeroBalance) * (front - rear).
    float aeroBalance = 0.5f;
    // For a steered wheel steering against its sideways slide, moves the point where its sideways
    // force acts forward by (handlingBias - 0.5) * wheelbase; 0.5 is neutral.
    float handlingBias = 0.5f;
    // Drive force of each driven wheel at rest and full throttle, weighted like the brakes.
    float maxDriveForce = 2000.0f;
    float driveBalance = 0.5f;
    // Shape of the drive force against speed; higher keeps more force towards top speed.
    float forceCurveShape = 0.5f;
    // Wheel spin (m/s at the tyre) reached when the drive force beats the grip by
    // driveForceToMaxSlip.
    float maxDriveSlip = 4.0f;
    float driveForceToMaxSlip = 1000.0f;
    // Brake force of each braking wheel at full brake input.
    float maxBrakeForce = 3000.0f;
    // Excess brake force over the grip at which the wheel locks.
    float brakeForceToMaxSlip = 1000.0f;
    // Pulls the allowed wheel spin towards 0.1 m/s by tractionControlRatio (0 to 1).
    bool tractionControl = false;
    float tractionControlRatio = 1.0f;
    // Counter-steer into a slide.
    bool steeringAssist = true;
    float steeringAssistRatio = 0.5f;
    // Share of the throttle that rolling resistance takes; it brakes the wheels lightly when the
    // throttle is off.
    float rollingResistance = 0.05f;
    // Drag, N per (m/s)² of speed; downforce, N per (m/s)² of forward speed.
    float aeroDrag = 0.4f;
    float aeroDownforce = 1.0f;

    // Inputs of this physics step.
    float steerInput = 0;      // -1 (left) to 1 (right)
    float throttleInput = 0;   // -1 to 1; negative drives in reverse
    float brakeInput = 0;      // 0 to 1, on the wheels marked for braking
    float handbrakeInput = 0;  // 0 to 1, on the wheels marked for the handbrake
    // Set with tractionControl by the traction trigger volumes.
    bool tractionTriggered = false;

    // Impacts: reported while processContacts is on, for hits closing at impactMinSpeed or more,
    // at most once per impactInterval seconds (randomised by +-impactIntervalSpread of itself).
    bool processContacts = false;
    float impactMinSpeed = 1.0f;
    float impactInterval = 0.2f;
    float impactIntervalSpread = 0.4f;

    // Output: the speed along the car's forward axis, negative in reverse. Written each step.
    float m_speed = 0;

    // The template's values of the set-up fields, copied when the car is created.
    float defaultBrakeBalance = 0;
    float defaultAntiRoll = 0;
    float defaultHandlingBias = 0;
    float defaultMaxSteerAngle = 0;
    float defaultForceCurveShape = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // Places the visible wheels once per frame, from the last physics step.
    void LateUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

    // Finds the wheels below the car again (after wheels were added or removed).
    void RefreshWheels();
    const std::vector<eng::Handle<VehicleWheel>>& Wheels() const { return runtime_.wheels; }
    eng::Rigidbody* Body() const;
    // The steered wheels' angle of the last step.
    float SteerAngle() const { return runtime_.steerAngle; }

    // Returns an id for RemoveImpactListener. Listeners stay with this car, not with copies.
    int AddImpactListener(ImpactListener listener);
    void RemoveImpactListener(int id);

private:
    // What every wheel of one step shares.
    struct StepFrame {
        eng::Rigidbody* body = nullptr;
        eng::Vec3 forward{}, up{}, right{};
        float dt = 0;
        float massPerWheel = 0;  // the body's mass over the grounded wheels
        float wheelbase = 0;
        // The inputs held to their ranges, so a stray value (a negative brake) cannot drive.
        float steer = 0, throttle = 0, brake = 0, handbrake = 0;
    };

    // Runtime state: never copied, so a copy made by Instantiate starts fresh.
    struct Runtime {
        eng::Handle<eng::Rigidbody> body;
        std::vector<eng::Handle<VehicleWheel>> wheels;
        float frontPosition = 0;  // the axles along the car's forward axis, car space
        float rearPosition = 0;
        float steerAngle = 0;

        int pendingImpacts = 0;
        eng::Vec3 pendingPoint{};
        eng::Vec3 pendingVelocity{};
        eng::Vec3 pendingImpulse{};
        float nextImpactTime = 0;
        std::vector<std::pair<int, ImpactListener>> listeners;
        // The listeners being called, reused so an impact does not allocate.
        std::vector<std::pair<int, ImpactListener>> calling;
        int nextListenerId = 1;
    };

    // vehicle_suspension.cpp
    void CastWheel(VehicleWheel& wheel, const StepFrame& frame) const;
    void ApplySuspension(const VehicleWheel& wheel, const StepFrame& frame) const;
    static void PlaceVisual(VehicleWheel& wheel, float dt);
    // vehicle_drive.cpp: the tyre's force along its heading before the grip limit, and its slip.
    float LongitudinalDemand(VehicleWheel& wheel, float grip, float forwardSpeed,
                             const StepFrame& frame) const;
    // vehicle_tyres.cpp
    float GripOf(const VehicleWheel& wheel) const;
    void ApplyTyreForces(VehicleWheel& wheel, const StepFrame& frame) const;
    // vehicle_steering.cpp
    void UpdateSteering(const StepFrame& frame);
    // vehicle_aero.cpp
    void ApplyAero(const StepFrame& frame) const;
    // vehicle_controller.cpp
    void FlushImpacts();

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
