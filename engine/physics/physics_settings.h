#pragma once

// Module-wide state behind Layers and Physics: names, the collision matrix and gravity. Put back
// to defaults on every Engine::Reset.

#include <array>
#include <string>

#include "engine/math/vec3.h"
#include "engine/physics/layers.h"

namespace eng::detail {

struct PhysicsSettings {
    std::array<std::string, Layers::kCount> names{};
    std::array<LayerMask, Layers::kCount> collidesWith{};
    Vec3 gravity{0, -9.81f, 0};

    PhysicsSettings();
};

PhysicsSettings& Settings();

}  // namespace eng::detail
