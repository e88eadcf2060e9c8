#pragma once

#include <array>

#include "engine/math/vec3.h"
#include "engine/math/vec4.h"

namespace eng {

class Camera;

// The lights, ambient, fog and sky colours one frame is drawn with, gathered from the scene.
struct SceneLighting {
    static constexpr int kMaxPointLights = 8;

    struct PointLight {
        Vec4 positionRange;
        Vec4 colorCone;  // colour x intensity, cosine of half the spot angle (-2: all round)
        Vec3 direction;
    };

    Vec3 toLight{0, 1, 0};
    Vec3 lightColor{0, 0, 0};
    Vec3 ambient;
    std::array<PointLight, kMaxPointLights> points{};
    int pointCount = 0;
    bool fog = false;
    Vec3 fogColor;
    float fogDensity = 0;
    Vec3 zenith{0.24f, 0.45f, 0.78f};
    Vec3 horizon{0.70f, 0.80f, 0.90f};
    Vec3 ground{0.36f, 0.40f, 0.34f};

    // The brightest enabled directional light, the first point and spot lights, and the scene's
    // ambient and fog settings; the sky dims with the ambient light and meets the fog.
    static SceneLighting Gather();
};

}  // namespace eng
