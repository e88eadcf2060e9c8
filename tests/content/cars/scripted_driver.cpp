/*
 * Each fixed step adds up the distance travelled along the oval, steers at a point ahead and turns
 * the gap between wanted and actual speed into throttle or brake. Start has to run first, since it
 * records the distance that the first step is measured from.
 */
#include "scripted_driver.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content::testing {

namespace {
constexpr float kBraking = 6;       // m/s² the driver plans to brake with
constexpr float kLookAhead = 6;     // m, plus half a second of travel
constexpr float kSpeedGain = 0.5f;  // throttle per m/s of speed error
}  // namespace

ScriptedDriver::ScriptedDriver(const OvalTrackData& track, float lineOffset, float bendSpeed)
    : track_(track), path_(track), lineOffset_(lineOffset), bendSpeed_(bendSpeed) {}

void ScriptedDriver::Start() {
    lastDistance_ = path_.DistanceOf(GetTransform().Position());
}

int ScriptedDriver::Laps() const {
    return static_cast<int>(covered_ / path_.Length());
}

float ScriptedDriver::WantedSpeed(float distance) const {
    // The straights start at 0 and half a lap; from the end of each the next bend begins.
    const float half = path_.Length() / 2;
    const float along = eng::Mathf::Repeat(distance, half);
    if (along >= track_.straightLength) return bendSpeed_;
    const float toBend = track_.straightLength - along;
    // From v² = u² + 2as, this is the fastest speed that kBraking can still bring down to
    // bendSpeed_ before the bend: sqrt(100 + 2 * 6 * 25) = 20 for a 10 m/s bend 25 m away.
    return std::sqrt(bendSpeed_ * bendSpeed_ + 2 * kBraking * toBend);
}

void ScriptedDriver::FixedUpdate() {
    auto* car = GetComponent<Dravo::VehicleController>();
    if (car == nullptr) return;
    const eng::Transform& t = GetTransform();
    const float distance = path_.DistanceOf(t.Position());
    const float half = path_.Length() / 2;
    float step = distance - lastDistance_;
    // Crossing the start of the lap makes the distance jump: on a 400 m lap, 398 to 3 gives -395,
    // corrected here to 5. Reversing over it is the mirror case below.
    if (step < -half) step += path_.Length();
    if (step > half) step -= path_.Length();
    covered_ += step;
    lastDistance_ = distance;

    const float speed = car->m_speed;
    const float ahead = kLookAhead + 0.5f * eng::Mathf::Max(speed, 0.0f);
    const eng::Vec3 target =
        t.InverseTransformPoint(path_.SurfacePoint(distance + ahead, lineOffset_));
    const float angle = std::atan2(target.x, target.z) * eng::Mathf::Rad2Deg;
    car->steerInput = eng::Mathf::Clamp(angle / car->maxSteerAngle * 2, -1.0f, 1.0f);

    const float wanted =
        eng::Mathf::Min(WantedSpeed(distance + 0.5f * speed), car->maxSpeedForward);
    // One signed value feeds both pedals, so they are never pressed together; 2 m/s of error gives
    // full travel.
    const float pedal = eng::Mathf::Clamp((wanted - speed) * kSpeedGain, -1.0f, 1.0f);
    car->throttleInput = eng::Mathf::Max(pedal, 0.0f);
    car->brakeInput = eng::Mathf::Max(-pedal, 0.0f);
}

}  // namespace content::testing
