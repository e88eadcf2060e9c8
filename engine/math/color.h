/*
 * Holds float colours and their 8-bit form, with component-wise arithmetic that treats alpha like
 * the other channels. Blending is built on these operators, so values may leave [0, 1] on the way,
 * and ToRGBA8 clamps them when packing.
 */
#pragma once

#include <cstdint>

#include "engine/math/mathf.h"

namespace eng {

// Opaque black unless set, the same default as Color.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
constexpr bool operator==(Rgba8 p, Rgba8 q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

// Linear channels in [0, 1] (not clamped while blending).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // A warm yellow rather than pure (1, 1, 0), as the game's art expects.
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Grey() { return Gray(); }
    // Its colour channels are black, so a blend towards it darkens as well as fades: halfway from
    // White() is 0.5 in all four channels.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // Defined after the operators it needs. A t outside [0, 1] extrapolates: Black() to White() at
    // 1.5 gives 1.5 in r, g and b.
    static constexpr Color LerpUnclamped(Color a, Color b, float t);
    static constexpr Color Lerp(Color a, Color b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    // Dividing by 255 maps 255 to exactly 1, and ToRGBA8 rounds each value back to the byte it
    // came from.
    static constexpr Color FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                     std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Each channel clamped to [0, 1] and rounded to the nearest step.
    Rgba8 ToRGBA8() const;

    // Hue, saturation and value all in [0, 1]; alpha is not involved.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // The hue wraps, so 1.25 gives the same colour as 0.25; the resulting alpha is 1.
    static Color HSVToRGB(float h, float s, float v);
};

constexpr Color operator+(Color p, Color q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr Color operator-(Color p, Color q) {
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
constexpr Color operator*(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
// Scales alpha too: White() * 0.5f is half transparent as well as grey.
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
// Exact comparison with no tolerance, so colours that went through arithmetic may differ by
// rounding.
constexpr bool operator==(Color p, Color q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}
constexpr bool operator!=(Color p, Color q) {
    return !(p == q);
}

constexpr Color Color::LerpUnclamped(Color a, Color b, float t) {
    return a + (b - a) * t;
}

}  // namespace eng
