#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/entity.h"
#include "game/common/car_control.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

namespace {

// Metres per second to miles per hour; the needle and the 3-D text use the rounder factor.
constexpr float kMph = 2.237f;
constexpr float kNeedleMph = 2.23f;

// Beyond any car; a speed past it is shown as it, so the conversion to a whole number is defined.
constexpr float kMostMph = 9999;

// Rounded to the nearest whole number, halves to the even one. A speed the physics could not
// give (not a number) reads as standing still.
std::string MphText(float mph) {
    const float shown = std::isfinite(mph) ? std::clamp(mph, -kMostMph, kMostMph) : 0.0f;
    return fmt::format("{} MPH", static_cast<long long>(std::nearbyint(shown)));
}

template <class T>
void FindTextMesh(eng::Handle<T>& slot, std::string_view name) {
    // The search by name runs only while the slot is empty, so a text found once is not looked up
    // again.
    if (slot) return;
    if (eng::Entity* found = eng::Entity::Find(name)) slot = found->GetComponent<T>();
}

}  // namespace

float RaceUI::NeedleAngle(float metresPerSecond) const {
    const VehicleUI& v = vehicleUI;
    // maxNeedleAngle is both the end of the dial and the speed divisor, so it must not be zero.
    // With a range of 20 to 220 and a multiplier of 1, 110 mph gives 0.5 and an angle of 120.
    float a = metresPerSecond * kNeedleMph / v.maxNeedleAngle;
    a = std::clamp(a * v.rotationMultiplier, 0.0f, 1.0f);
    return v.minNeedleAngle + (v.maxNeedleAngle - v.minNeedleAngle) * a;
}

void RaceUI::UpdateVehicleDisplay() {
    const Statistics* car = player.Get();
    if (car == nullptr) return;
    const auto* controller = car->GetComponent<Dravo::VehicleController>();
    if (controller == nullptr) return;
    // The needle too stays at rest for a speed that is no number.
    const float speed = std::isfinite(controller->m_speed) ? controller->m_speed : 0.0f;
    VehicleUI& v = vehicleUI;
    if (v.currentSpeed) v.currentSpeed->SetText(MphText(speed * kMph));
    if (v.needle) {
        v.needleRotation = NeedleAngle(speed);
        const eng::Vec3 euler = v.needle->GetTransform().LocalEulerAngles();
        v.needle->GetTransform().SetLocalEulerAngles({euler.x, euler.y, -v.needleRotation});
    }
    FindTextMesh(v.speedText3D, "3DSpeedText");
    FindTextMesh(v.gearText3D, "3DGearText");
    if (v.speedText3D) v.speedText3D->SetText(MphText(speed * kNeedleMph));
    if (const VehicleAudioControl* audio = playerAudio_.Get()) {
        const std::string gear = std::to_string(audio->Gear());
        if (v.currentGear) v.currentGear->SetText(gear);
        if (v.gearText3D) v.gearText3D->SetText(gear);
    }
    if (v.stalledText) {
        if (const auto* input = car->GetComponent<PlayerInputControl>())
            v.stalledText->SetText(input->CarStalled() ? kStalled : "");
    }
}

}  // namespace Vrek
