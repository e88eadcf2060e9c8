#pragma once

#include <string_view>

namespace eng::shaders {

// Meshes: one directional light plus ambient, up to kMaxPointLights point and spot lights,
// exponential-squared fog, the material's colour, main texture and emission.
inline constexpr int kMaxPointLights = 8;
extern const std::string_view kLitVertex;
extern const std::string_view kLitFragment;

// A full-screen triangle shading the sky from the view direction.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;

// World-space quads with a texture and a colour per vertex (particles, 3-D text).
extern const std::string_view kQuadVertex;
extern const std::string_view kQuadFragment;

}  // namespace eng::shaders
