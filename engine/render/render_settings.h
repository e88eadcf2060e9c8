#pragma once

#include "engine/math/color.h"

namespace eng {

// Scene-wide lighting: ambient light and distance fog (the sunset and night variants of a track
// set them). Back to the defaults at every engine reset.
class RenderSettings {
public:
    static Color AmbientLight();
    static void SetAmbientLight(Color c);
    static bool Fog();
    static void SetFog(bool on);
    static Color FogColor();
    static void SetFogColor(Color c);
    // Exponential-squared density.
    static float FogDensity();
    static void SetFogDensity(float density);
    static void ResetToDefaults();
};

}  // namespace eng
