/*
 * Moves the five tuned handling values between a car, the value struct and the player preferences.
 * One table ties each stored name to its field and slider range, and both loading and saving walk
 * it, so the two stay in step. Keys are built per car class, and a separate level key records
 * whether a custom set-up is in force. Load only returns values; the car changes when a caller
 * runs ApplyTo.
 */
#include "game/vehicles/physics/setup_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

namespace {

using Prefs = eng::PlayerPrefs;

// Each value with the name its keys carry and its slider's range.
struct StoredValue {
    std::string_view name;
    float SetupValues::*member;
    SetupValues::Range range;
};

// The names are part of the stored keys, so renaming one orphans what players have saved. The
// first entry also serves HasStored as the sign that a set-up exists.
constexpr StoredValue kStoredValues[] = {
    {"brakebalance", &SetupValues::brakeBalance, SetupValues::kShareRange},
    {"springstiffness", &SetupValues::antiRoll, SetupValues::kShareRange},
    {"handlingbias", &SetupValues::handlingBias, SetupValues::kShareRange},
    {"steeringangle", &SetupValues::maxSteerAngle, SetupValues::kSteeringAngleRange},
    {"engine", &SetupValues::forceCurveShape, SetupValues::kShareRange},
};

// A missing key keeps the fallback and is named in `missing`. A stored value the car's physics
// could not take (not finite, or beyond its slider) never reaches the car.
float LoadValue(const StoredValue& value, std::optional<int> derbyType, float fallback,
                std::string& missing) {
    const std::string key = SetupKey(value.name, derbyType);
    if (!Prefs::HasKey(key)) {
        missing += fmt::format(" \"{}\"", key);
        return fallback;
    }
    const float stored = Prefs::GetFloat(key, fallback);
    // Has to come before the clamp: NaN fails both of its comparisons and would pass through
    // unchanged.
    if (!std::isfinite(stored)) {
        eng::Log::Warning(
            fmt::format("Car set-up: stored \"{}\" is not a number; using {}", key, fallback));
        return fallback;
    }
    // A stored steering angle of 60 comes back as 45, the top of its range. The preference itself
    // is not rewritten here, so the warning repeats on each load until a Save.
    const float clamped = std::clamp(stored, value.range.min, value.range.max);
    if (clamped != stored) {
        eng::Log::Warning(fmt::format("Car set-up: stored \"{}\" {} is outside {} to {}; using {}",
                                      key, stored, value.range.min, value.range.max, clamped));
    }
    return clamped;
}

}  // namespace

std::string SetupKey(std::string_view value, std::optional<int> derbyType) {
    // Tests whether a type is present, not its value, so derby type 0 gets its own key ending in 0
    // and not the superstock key.
    if (derbyType) return fmt::format("derbycustom{}{}", value, *derbyType);
    return fmt::format("custom{}", value);
}

std::string PhysicsLevelKey(std::optional<int> derbyType) {
    if (derbyType) return fmt::format("{}{}", game::keys::kDerbyPhysicsLevel, *derbyType);
    return std::string(game::keys::kPhysicsLevel);
}

SetupValues SetupValues::From(const VehicleController& car) {
    // Filled by position, so the order must match the fields of SetupValues; all are floats, and a
    // swap would compile unnoticed.
    return {car.brakeBalance, car.antiRoll, car.handlingBias, car.maxSteerAngle,
            car.forceCurveShape};
}

SetupValues SetupValues::DefaultsOf(const VehicleController& car) {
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
    SetupValues values;
    for (const StoredValue& value : kStoredValues)
        values.*value.member = LoadValue(value, derbyType, fallback.*value.member, missing);
    if (!missing.empty()) {
        eng::Log::Warning(
            fmt::format("Car set-up: no stored value for{}; keeping the current ones", missing));
    }
    return values;
}

void SetupValues::Save(std::optional<int> derbyType) const {
    for (const StoredValue& value : kStoredValues)
        Prefs::SetFloat(SetupKey(value.name, derbyType), this->*value.member);
    Prefs::SetInt(PhysicsLevelKey(derbyType), game::keys::kCustomPhysicsLevel);
}

bool SetupValues::HasStored(std::optional<int> derbyType) {
    return Prefs::HasKey(SetupKey(kStoredValues[0].name, derbyType));
}

bool SetupValues::CustomInForce(std::optional<int> derbyType) {
    const std::string key = PhysicsLevelKey(derbyType);
    // With no level key the class does not count as custom, whatever GetInt would return.
    return Prefs::HasKey(key) && Prefs::GetInt(key) == game::keys::kCustomPhysicsLevel;
}

}  // namespace Dravo
