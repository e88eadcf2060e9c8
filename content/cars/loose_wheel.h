#pragma once

#include <string_view>

#include "engine/core/handle.h"

namespace eng {
class Entity;
}

namespace content {

inline constexpr std::string_view kLooseWheelTemplate = "Prefabs/LooseWheel";
inline constexpr float kLooseWheelRadius = 0.33f;
inline constexpr float kLooseWheelMass = 18;

// The wheel a damaged car throws off: a tyre with a body of its own that rolls and bounces
// away. Made once per run; later calls return the same template.
eng::Handle<eng::Entity> LooseWheelTemplate();

}  // namespace content
