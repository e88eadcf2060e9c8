#include "content/cars/car_tuning.h"

#include <array>
#include <variant>

#include "game/vehicles/physics/vehicle_controller.h"

namespace content {

namespace {

using Dravo::VehicleController;
using Member = std::variant<float VehicleController::*, bool VehicleController::*>;

struct Field {
    std::string_view name;
    Member member;
};

constexpr std::array kFields = {
    Field{"maxSpeedForward", &VehicleController::maxSpeedForward},
    Field{"maxSpeedReverse", &VehicleController::maxSpeedReverse},
    Field{"tireFriction", &VehicleController::tireFriction},
    Field{"antiRoll", &VehicleController::antiRoll},
    Field{"maxSteerAngle", &VehicleController::maxSteerAngle},
    Field{"brakeBalance", &VehicleController::brakeBalance},
    Field{"tireFrictionBalance", &VehicleController::tireFrictionBalance},
    Field{"aeroBalance", &VehicleController::aeroBalance},
    Field{"handlingBias", &VehicleController::handlingBias},
    Field{"maxDriveForce", &VehicleController::maxDriveForce},
    Field{"driveBalance", &VehicleController::driveBalance},
    Field{"forceCurveShape", &VehicleController::forceCurveShape},
    Field{"maxDriveSlip", &VehicleController::maxDriveSlip},
    Field{"driveForceToMaxSlip", &VehicleController::driveForceToMaxSlip},
    Field{"maxBrakeForce", &VehicleController::maxBrakeForce},
    Field{"brakeForceToMaxSlip", &VehicleController::brakeForceToMaxSlip},
    Field{"tractionControl", &VehicleController::tractionControl},
    Field{"tractionControlRatio", &VehicleController::tractionControlRatio},
    Field{"steeringAssist", &VehicleController::steeringAssist},
    Field{"steeringAssistRatio", &VehicleController::steeringAssistRatio},
    Field{"rollingResistance", &VehicleController::rollingResistance},
    Field{"aeroDrag", &VehicleController::aeroDrag},
    Field{"aeroDownforce", &VehicleController::aeroDownforce},
};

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

bool ApplyTuning(VehicleController& car, std::string_view field, float value) {
    const Field* f = Find(field);
    if (f == nullptr) return false;
    if (const auto* number = std::get_if<float VehicleController::*>(&f->member)) {
        car.** number = value;
    } else {
        car.*std::get<bool VehicleController::*>(f->member) = value != 0.0f;
    }
    return true;
}

}  // namespace content
