/*
 * Carries the five handling values between a VehicleController and PlayerPrefs. Each class of car
 * has its own five value keys plus a level key that says whether the custom set-up applies. Load
 * and Save build their keys with the same SetupKey calls, so both sides agree on the names.
 */
#include "game/vehicles/physics/setup_values.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

namespace {

using Prefs = eng::PlayerPrefs;

// These strings are part of the saved keys, so changing one orphans what players have stored. Two
// differ from their fields: "springstiffness" holds antiRoll and "engine" holds forceCurveShape.
constexpr std::string_view kBrakeBalance = "brakebalance";
constexpr std::string_view kSpringStiffness = "springstiffness";
constexpr std::string_view kHandlingBias = "handlingbias";
constexpr std::string_view kSteeringAngle = "steeringangle";
constexpr std::string_view kEngine = "engine";

// A missing key keeps the fallback and is named in `missing`.
float LoadValue(std::string_view value, std::optional<int> derbyType, float fallback,
                std::string& missing) {
    const std::string key = SetupKey(value, derbyType);
    if (!Prefs::HasKey(key)) missing += fmt::format(" \"{}\"", key);
    return Prefs::GetFloat(key, fallback);
}

}  // namespace

std::string SetupKey(std::string_view value, std::optional<int> derbyType) {
    // The type number goes last, giving each derby type separate values.
    if (derbyType) return fmt::format("derbycustom{}{}", value, *derbyType);
    return fmt::format("custom{}", value);
}

std::string PhysicsLevelKey(std::optional<int> derbyType) {
    if (derbyType) return fmt::format("{}{}", game::keys::kDerbyPhysicsLevel, *derbyType);
    return std::string(game::keys::kPhysicsLevel);
}

SetupValues SetupValues::From(const VehicleController& car) {
    // The order must match the member order in SetupValues; all five are floats, so a swap would
    // compile unnoticed.
    return {car.brakeBalance, car.antiRoll, car.handlingBias, car.maxSteerAngle,
            car.forceCurveShape};
}

SetupValues SetupValues::DefaultsOf(const VehicleController& car) {
    // Reads the copies made in VehicleController::Awake, which ApplyTo leaves alone, so the
    // defaults remain available after a custom set-up is applied.
    return {car.defaultBrakeBalance, car.defaultAntiRoll, car.defaultHandlingBias,
            car.defaultMaxSteerAngle, car.defaultForceCurveShape};
}

void SetupValues::ApplyTo(VehicleController& car) const {
    car.brakeBalance = brakeBalance;
    car.antiRoll = antiRoll;
    car.handlingBias = handlingBias;
    car.maxSteerAngle = maxSteerAngle;
    car.forceCurveShape = forceCurveShape;
}

SetupValues SetupValues::Load(std::optional<int> derbyType, const SetupValues& fallback) {
    std::string missing;
    // Braced initialisers are evaluated left to right, so the missing keys are collected in member
    // order and reported in a single warning.
    const SetupValues values{LoadValue(kBrakeBalance, derbyType, fallback.brakeBalance, missing),
                             LoadValue(kSpringStiffness, derbyType, fallback.antiRoll, missing),
                             LoadValue(kHandlingBias, derbyType, fallback.handlingBias, missing),
                             LoadValue(kSteeringAngle, derbyType, fallback.maxSteerAngle, missing),
                             LoadValue(kEngine, derbyType, fallback.forceCurveShape, missing)};
    if (!missing.empty()) {
        eng::Log::Warning(
            fmt::format("Car set-up: no stored value for{}; keeping the current ones", missing));
    }
    return values;
}

void SetupValues::Save(std::optional<int> derbyType) const {
    Prefs::SetFloat(SetupKey(kBrakeBalance, derbyType), brakeBalance);
    Prefs::SetFloat(SetupKey(kSpringStiffness, derbyType), antiRoll);
    Prefs::SetFloat(SetupKey(kHandlingBias, derbyType), handlingBias);
    Prefs::SetFloat(SetupKey(kSteeringAngle, derbyType), maxSteerAngle);
    Prefs::SetFloat(SetupKey(kEngine, derbyType), forceCurveShape);
    // Without this level, CustomInForce could stay false and the values just written would be
    // ignored when the car is set up.
    Prefs::SetInt(PhysicsLevelKey(derbyType), game::keys::kCustomPhysicsLevel);
}

bool SetupValues::HasStored(std::optional<int> derbyType) {
    // One key stands for all five, because Save writes them together.
    return Prefs::HasKey(SetupKey(kBrakeBalance, derbyType));
}

bool SetupValues::CustomInForce(std::optional<int> derbyType) {
    const std::string key = PhysicsLevelKey(derbyType);
    // A class with no level key counts as not custom, whatever GetInt would return for it.
    return Prefs::HasKey(key) && Prefs::GetInt(key) == game::keys::kCustomPhysicsLevel;
}

}  // namespace Dravo
