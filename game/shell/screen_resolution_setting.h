#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"

// Renders at a fraction of the native screen size chosen by the quality level: 0.6 at level 0
// (or below), 0.75 at 1, the whole size at 2; higher levels keep the fraction set with the scene.
class ScreenResolutionSetting : public eng::Component {
public:
    float resPref = 1;  // the fraction of the screen size rendered
    eng::Vec2 size;     // the native width and height
    int qualityLevel = 0;

    void Start() override;
    // Sets the render resolution to the native size × f.
    void SetResolution(float f);

    // The fraction for a quality level, or `current` for levels above 2.
    static float FractionFor(int level, float current);
    // Whether a resolution change fills the screen: a phone always does; on a desktop the window
    // keeps the mode the player gave it.
    static bool FullScreenMode();
};
