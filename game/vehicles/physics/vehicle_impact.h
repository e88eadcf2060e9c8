#pragma once

#include <functional>

#include "engine/math/vec3.h"

namespace Dravo {

// A strong hit on a car, as the car reports it (rate-limited) to whoever dents or shakes it.
struct VehicleImpact {
    eng::Vec3 point{};     // mean contact point, in the car's space
    eng::Vec3 velocity{};  // mean impact velocity (the other side's minus the car's), car space
    eng::Vec3 impulse{};   // impulse the car took, world axes, N·s
};

using ImpactListener = std::function<void(const VehicleImpact&)>;

}  // namespace Dravo
