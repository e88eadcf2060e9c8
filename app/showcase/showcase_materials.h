#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace app {

// The run's material of that name under "Materials/Showcase/", made on first use with `color`.
eng::Handle<eng::Material> ShowcaseMaterial(std::string_view name, eng::Color color,
                                            float glossiness = 0.2f, bool twoSided = false);

}  // namespace app
