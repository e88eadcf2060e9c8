#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace eng {

enum class LightType { Directional, Point, Spot };

// A light for the front end to draw with. Directional lights shine along the transform's forward
// axis; point and spot lights reach `range` metres; a spot light's cone is `spotAngle` degrees.
class Light final : public Component {
public:
    LightType Type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float intensity) { intensity_ = intensity; }
    float Range() const { return range_; }
    void SetRange(float range) { range_ = range; }
    float SpotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
    bool Shadows() const { return shadows_; }
    void SetShadows(bool on) { shadows_ = on; }

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::White();
    float intensity_ = 1;
    float range_ = 10;
    float spotAngle_ = 30;
    bool shadows_ = false;
};

}  // namespace eng
