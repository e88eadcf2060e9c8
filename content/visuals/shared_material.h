#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace content {

// The run's material of that name under "Materials/Looks/", made on first use with `color`;
// every later call gets the same one, so a colour is one material however many cars wear it.
eng::Handle<eng::Material> SharedMaterial(std::string_view name, eng::Color color,
                                          float glossiness = 0.2f, bool twoSided = false);

// The same for a surface that gives off light of its own colour (lamps, screens, light strips),
// bright whatever lights the scene.
eng::Handle<eng::Material> SharedGlowMaterial(std::string_view name, eng::Color color);

}  // namespace content
