#pragma once

#include <string_view>

namespace Dravo {
class VehicleController;
}

namespace content {

// The car physics fields a car file may tune, by their names. Flags take 0 for off.
bool HasTuningField(std::string_view field);
// The largest value a tuning field takes (each starts at 0); 0 for a name that is not one.
float TuningMax(std::string_view field);
// False, changing nothing, for a name that is not a tuning field.
bool ApplyTuning(Dravo::VehicleController& car, std::string_view field, float value);

}  // namespace content
