#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Dravo {

class VehicleController;

// The five handling values a player tunes, as the set-up panels and the stored set-ups hold them.
struct SetupValues {
    float brakeBalance = 0;
    float antiRoll = 0;
    float handlingBias = 0;
    float maxSteerAngle = 0;
    float forceCurveShape = 0;

    static constexpr SetupValues Casual() { return {0.8f, 0.3f, 0.53f, 30.0f, 0.35f}; }
    static constexpr SetupValues Normal() { return {0.8f, 0.3f, 0.54f, 30.0f, 0.4f}; }
    static constexpr SetupValues Pro() { return {0.8f, 0.3f, 0.54f, 30.0f, 0.5f}; }
    // The menu panel's Default button.
    static constexpr SetupValues MenuDefault() { return {0.5f, 0.5f, 0.5f, 20.0f, 0.4f}; }

    // The car's live values, and its template's values taken when it was created.
    static SetupValues From(const VehicleController& car);
    static SetupValues DefaultsOf(const VehicleController& car);
    void ApplyTo(VehicleController& car) const;

    // The range each value's slider offers (degrees for the steering angle, shares for the rest).
    struct Range {
        float min;
        float max;
    };
    static constexpr Range kShareRange{0, 1};
    static constexpr Range kSteeringAngleRange{5, 45};

    // The stored set-up of the superstock cars (no derby type) or of derby car type 0 to 4. A key
    // that is missing, or that holds no finite number, keeps the value passed in; a value outside
    // its slider's range is brought to the range's nearer end. Each with a warning.
    static SetupValues Load(std::optional<int> derbyType, const SetupValues& fallback);
    // Writes the five keys and marks the custom set-up as in force.
    void Save(std::optional<int> derbyType) const;
    // Whether a set-up was ever stored for the class.
    static bool HasStored(std::optional<int> derbyType);
    // Whether the level key says a custom set-up is in force.
    static bool CustomInForce(std::optional<int> derbyType);
};

// The stored key of one set-up value for superstock cars or for a derby car type ("customengine",
// "derbycustomengine2").
std::string SetupKey(std::string_view value, std::optional<int> derbyType);
std::string PhysicsLevelKey(std::optional<int> derbyType);

}  // namespace Dravo
