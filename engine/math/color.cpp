/*
 * Packs colours into bytes and converts between RGB and HSV. Both conversions cut the hue circle
 * into six sectors: pure blue has hue 4/6, which falls in sector 4 and comes back as (0, 0, 1).
 */
#include "engine/math/color.h"

#include <cmath>

namespace eng {

namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Rgba8 Color::ToRGBA8() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float min = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float range = max - min;
    v = max;
    s = max > 0.0f ? range / max : 0.0f;
    // Greys have no hue; leaving here also avoids dividing by a zero range.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0.0f;
    if (max == rgb.r)
        sixths = (rgb.g - rgb.b) / range;
    else if (max == rgb.g)
        sixths = 2.0f + (rgb.b - rgb.r) / range;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / range;
    // Hues between magenta and red come out negative and are wrapped: (1, 0, 0.5) gives -0.5
    // sixths, so hue 11/12.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    // Wrapping a tiny negative hue can round up to 1, which is the same hue as 0.
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    const float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
    // The remainder folds a product that rounds up to 6 back into sector 0.
    const int sector = Mathf::FloorToInt(sixths) % 6;
    const float f = sixths - std::floor(sixths);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

}  // namespace eng
