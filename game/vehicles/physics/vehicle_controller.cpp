/*
 * Runs the car's physics step and reports its impacts. Each step gathers the clamped inputs and
 * the car's axes into one frame, steers, casts every wheel, then applies suspension and tyre
 * forces to the grounded ones and finally the aerodynamics. Collisions are not passed on directly:
 * they add up in the runtime state, and a rate limiter hands them to the listeners as one merged
 * impact. The wheel list and axle positions come from RefreshWheels, which has to run again
 * whenever wheels change.
 */
#include "game/vehicles/physics/vehicle_controller.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

// Has to run before anything writes a stored set-up to the live fields; a later copy would make
// SetupValues::DefaultsOf return the tuned values instead of the template's.
void VehicleController::Awake() {
    defaultBrakeBalance = brakeBalance;
    defaultAntiRoll = antiRoll;
    defaultHandlingBias = handlingBias;
    defaultMaxSteerAngle = maxSteerAngle;
    defaultForceCurveShape = forceCurveShape;
}

void VehicleController::Start() {
    runtime_.body = GetComponent<eng::Rigidbody>();
    if (!runtime_.body) eng::Log::Error("VehicleController: the car has no Rigidbody");
    RefreshWheels();
}

void VehicleController::RefreshWheels() {
    runtime_.wheels.clear();
    const eng::Transform& root = GetTransform();
    float front = -eng::Mathf::Infinity;
    float rear = eng::Mathf::Infinity;
    const auto found = GetEntity().GetComponentsInChildren<VehicleWheel>(true);
    for (VehicleWheel* wheel : found) {
        runtime_.wheels.emplace_back(wheel);
        const float z = root.InverseTransformPoint(wheel->GetTransform().Position()).z;
        front = std::max(front, z);
        rear = std::min(rear, z);
    }
    // Without wheels the two extremes are still infinite and would carry into the wheelbase and
    // the aero balance point.
    if (found.empty()) {
        eng::Log::Warning("VehicleController: the car has no wheels");
        front = rear = 0;
    }
    runtime_.frontPosition = front;
    runtime_.rearPosition = rear;
    const float wheelbase = front - rear;
    for (VehicleWheel* wheel : found) {
        const float z = root.InverseTransformPoint(wheel->GetTransform().Position()).z;
        // With the wheels all at one position there is no front or rear, so each counts as midway
        // and the division by almost zero is avoided.
        wheel->runtime_.axlePosition = wheelbase > 1e-3f ? (z - rear) / wheelbase : 0.5f;
    }
}

eng::Rigidbody* VehicleController::Body() const {
    return runtime_.body.Get();
}

void VehicleController::FixedUpdate() {
    eng::Rigidbody* body = runtime_.body.Get();
    if (body == nullptr) return;

    const eng::Transform& t = GetTransform();
    StepFrame frame;
    frame.body = body;
    frame.forward = t.Forward();
    frame.up = t.Up();
    frame.right = t.Right();
    frame.dt = eng::Time::DeltaTime();
    frame.wheelbase = runtime_.frontPosition - runtime_.rearPosition;
    frame.steer = eng::Mathf::Clamp(steerInput, -1.0f, 1.0f);
    frame.throttle = eng::Mathf::Clamp(throttleInput, -1.0f, 1.0f);
    frame.brake = eng::Mathf::Clamp01(brakeInput);
    frame.handbrake = eng::Mathf::Clamp01(handbrakeInput);
    // Set before the forces, since ApplyAero takes its downforce from this step's value.
    m_speed = eng::Vec3::Dot(body->Velocity(), frame.forward);

    UpdateSteering(frame);
    // All wheels are cast before any force is applied, because the mass share needs the final
    // count: 1200 kg on three grounded wheels is 400 kg each, on four 300 kg.
    int grounded = 0;
    for (const auto& handle : runtime_.wheels) {
        VehicleWheel* wheel = handle.Get();
        if (wheel == nullptr) continue;
        CastWheel(*wheel, frame);
        if (wheel->IsGrounded()) ++grounded;
    }
    frame.massPerWheel = grounded > 0 ? body->Mass() / static_cast<float>(grounded) : 0.0f;
    for (const auto& handle : runtime_.wheels) {
        VehicleWheel* wheel = handle.Get();
        if (wheel == nullptr) continue;
        if (wheel->IsGrounded()) {
            ApplySuspension(*wheel, frame);
            ApplyTyreForces(*wheel, frame);
        }
    }
    ApplyAero(frame);
    // Called every step so that hits held back by the interval are still reported once it has
    // passed, without needing another collision.
    FlushImpacts();
}

void VehicleController::LateUpdate() {
    const float dt = eng::Time::DeltaTime();
    for (const auto& handle : runtime_.wheels) {
        if (VehicleWheel* wheel = handle.Get()) PlaceVisual(*wheel, dt);
    }
}

void VehicleController::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag("TractionEnabledTrigger")) {
        tractionControl = tractionTriggered = true;
    } else if (other.CompareTag("TractionDisabledTrigger")) {
        tractionControl = tractionTriggered = false;
    }
}

void VehicleController::OnCollisionEnter(const eng::Collision& collision) {
    // The check for contacts also keeps the mean below from dividing by zero.
    if (!processContacts || collision.contacts.empty()) return;
    if (collision.relativeVelocity.Magnitude() < impactMinSpeed) return;
    const eng::Transform& t = GetTransform();
    eng::Vec3 meanPoint{};
    for (const eng::ContactPoint& contact : collision.contacts)
        meanPoint += contact.point;
    meanPoint /= static_cast<float>(collision.contacts.size());
    // Point and velocity are kept in car space, so they still fit the car if it moves or turns
    // before the report. The impulse is added as the collision gives it.
    runtime_.pendingPoint += t.InverseTransformPoint(meanPoint);
    runtime_.pendingVelocity += t.InverseTransformDirection(collision.relativeVelocity);
    runtime_.pendingImpulse += collision.impulse;
    ++runtime_.pendingImpacts;
    FlushImpacts();
}

void VehicleController::FlushImpacts() {
    if (runtime_.pendingImpacts == 0) return;
    const float now = eng::Time::GameTime();
    if (now < runtime_.nextImpactTime) return;

    const float count = static_cast<float>(runtime_.pendingImpacts);
    // Point and velocity are averaged over the merged hits, while the impulse is their sum: two
    // hits of 500 N·s in the same direction report 1000.
    const VehicleImpact impact{runtime_.pendingPoint / count, runtime_.pendingVelocity / count,
                               runtime_.pendingImpulse};
    // Pending hits and the next time are settled before the listeners run, so a hit raised from
    // inside one starts a new batch.
    runtime_.pendingImpacts = 0;
    runtime_.pendingPoint = runtime_.pendingVelocity = runtime_.pendingImpulse = eng::Vec3{};
    // With an interval of 0.2 s and a spread of 0.4 the next report is possible after 0.12 to 0.28
    // s.
    const float spread = eng::Random::Range(-impactIntervalSpread, impactIntervalSpread);
    runtime_.nextImpactTime = now + impactInterval * (1.0f + spread);
    // A listener may remove itself while it runs, so walk a copy (kept, so its storage is reused).
    auto& calling = runtime_.calling;
    // A listener removed during the loop is still called this once, and one added is first called
    // at the next impact.
    calling.assign(runtime_.listeners.begin(), runtime_.listeners.end());
    for (const auto& [id, listener] : calling)
        listener(impact);
}

int VehicleController::AddImpactListener(ImpactListener listener) {
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener; an unknown id removes nothing.
    const int id = runtime_.nextListenerId++;
    runtime_.listeners.emplace_back(id, std::move(listener));
    return id;
}

void VehicleController::RemoveImpactListener(int id) {
    std::erase_if(runtime_.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Dravo
