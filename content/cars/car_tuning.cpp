/*
 * Ties the tuning names used in car files to members of VehicleController, so that a value can be
 * looked up and written by name. One compile-time table holds each name, its member pointer and
 * its upper bound. The three public functions share the search in Find, so they agree on which
 * names exist. ApplyTuning writes the value as given; the range check is left to the caller,
 * through TuningMax.
 */
#include "content/cars/car_tuning.h"

#include <array>
#include <variant>

#include "game/vehicles/physics/vehicle_controller.h"

namespace content {

namespace {

using Dravo::VehicleController;
using Member = std::variant<float VehicleController::*, bool VehicleController::*>;

// Every tuning value is a magnitude or a share from 0 up to `max`.
constexpr float kRatio = 1;
constexpr float kMagnitude = 1e6f;

// The variant lets float and bool members sit in one table; a member of another type does not
// compile here.
struct Field {
    std::string_view name;
    Member member;
    float max = kMagnitude;
};

// An entry without a third value keeps the bound kMagnitude.
constexpr std::array kFields = {
    Field{"maxSpeedForward", &VehicleController::maxSpeedForward},
    Field{"maxSpeedReverse", &VehicleController::maxSpeedReverse},
    Field{"tireFriction", &VehicleController::tireFriction},
    Field{"antiRoll", &VehicleController::antiRoll},
    Field{"maxSteerAngle", &VehicleController::maxSteerAngle, 90},
    Field{"brakeBalance", &VehicleController::brakeBalance, kRatio},
    Field{"tireFrictionBalance", &VehicleController::tireFrictionBalance, kRatio},
    Field{"aeroBalance", &VehicleController::aeroBalance, kRatio},
    Field{"handlingBias", &VehicleController::handlingBias, kRatio},
    Field{"maxDriveForce", &VehicleController::maxDriveForce},
    Field{"driveBalance", &VehicleController::driveBalance, kRatio},
    Field{"forceCurveShape", &VehicleController::forceCurveShape, kRatio},
    Field{"maxDriveSlip", &VehicleController::maxDriveSlip},
    Field{"driveForceToMaxSlip", &VehicleController::driveForceToMaxSlip},
    Field{"maxBrakeForce", &VehicleController::maxBrakeForce},
    Field{"brakeForceToMaxSlip", &VehicleController::brakeForceToMaxSlip},
    Field{"tractionControl", &VehicleController::tractionControl, kRatio},
    Field{"tractionControlRatio", &VehicleController::tractionControlRatio, kRatio},
    Field{"steeringAssist", &VehicleController::steeringAssist, kRatio},
    Field{"steeringAssistRatio", &VehicleController::steeringAssistRatio, kRatio},
    Field{"rollingResistance", &VehicleController::rollingResistance},
    Field{"aeroDrag", &VehicleController::aeroDrag},
    Field{"aeroDownforce", &VehicleController::aeroDownforce},
};

// The match is exact and case-sensitive. The pointer stays valid, since the table has static
// storage.
const Field* Find(std::string_view name) {
    for (const Field& f : kFields) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

}  // namespace

bool HasTuningField(std::string_view field) {
    return Find(field) != nullptr;
}

// No entry has a bound of 0, so 0 can only mean an unknown name: "maxSteerAngle" gives 90,
// "aeroDrag" 1e6.
float TuningMax(std::string_view field) {
    const Field* f = Find(field);
    return f != nullptr ? f->max : 0;
}

bool ApplyTuning(VehicleController& car, std::string_view field, float value) {
    const Field* f = Find(field);
    if (f == nullptr) return false;
    if (const auto* number = std::get_if<float VehicleController::*>(&f->member)) {
        // `number` points at the member pointer inside the variant, hence the two dereferences.
        car.** number = value;
    } else {
        // Any value but 0 switches a flag on, 0.5 and -1 included.
        car.*std::get<bool VehicleController::*>(f->member) = value != 0.0f;
    }
    return true;
}

}  // namespace content
