/*
 * Draws the menu's tick, cross and padlock as white 64 x 64 sprites with the shape in the alpha
 * channel. `MenuSprite` finds a texture by name and, if it has no pixels yet, has `Paint` sample
 * one of the distance functions at each pixel.
 */
#include "content/menus/menu_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/vec2.h"

namespace content {

namespace {

constexpr int kSize = 64;

using eng::Vec2;

// Clamping `t` to the segment gives strokes round ends. The ends must differ, or the division is
// by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(
        ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 closest{a.x + ab.x * t, a.y + ab.y * t};
    return std::hypot(p.x - closest.x, p.y - closest.y);
}

// White where the shape's signed distance (in units of the sprite's width, negative inside) is
// below zero, with one pixel of soft edge.
std::vector<eng::Rgba8> Paint(const std::function<float(Vec2)>& distance) {
    std::vector<eng::Rgba8> pixels(static_cast<size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Samples the pixel's centre. Row 0 is the bottom of the shape, as y grows upwards.
            const Vec2 p{(x + 0.5f) / kSize, (y + 0.5f) / kSize};
            // On the outline coverage is 0.5; half a pixel further in it is 1, half a pixel out 0.
            const float coverage = std::clamp(0.5f - distance(p) * kSize, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * kSize + x)] = {255, 255, 255,
                                                          static_cast<uint8_t>(coverage * 255)};
        }
    }
    return pixels;
}

// Two strokes meeting at the low point, 0.15 wide, or 9.6 pixels.
float Tick(Vec2 p) {
    return std::min(SegmentDistance(p, {0.18f, 0.52f}, {0.42f, 0.26f}),
                    SegmentDistance(p, {0.42f, 0.26f}, {0.84f, 0.76f})) -
           0.075f;
}

float Cross(Vec2 p) {
    return std::min(SegmentDistance(p, {0.22f, 0.22f}, {0.78f, 0.78f}),
                    SegmentDistance(p, {0.22f, 0.78f}, {0.78f, 0.22f})) -
           0.07f;
}

// A padlock: a square body under a shackle arch.
float Lock(Vec2 p) {
    const float body = std::max(std::fabs(p.x - 0.5f) - 0.28f, std::fabs(p.y - 0.33f) - 0.2f);
    // Below 0.56 the height is ignored, so the arch runs on as straight legs.
    const float ring =
        std::fabs(std::hypot(p.x - 0.5f, std::max(p.y - 0.56f, 0.0f)) - 0.17f) - 0.05f;
    // Cuts the legs off inside the body, whose top is at 0.53, so no gap shows.
    const float shackle = p.y < 0.5f ? 1.0f : ring;
    return std::min(body, shackle);
}

}  // namespace

// Pixels already present are kept, so repeated calls paint once. A name other than tick or cross
// gets the padlock.
eng::Handle<eng::Texture> MenuSprite(std::string_view name) {
    const eng::Handle<eng::Texture> texture = eng::Texture::Named(name);
    if (!texture || !texture->Pixels().empty()) return texture;
    const auto shape = name == kTickSprite ? Tick : name == kCrossSprite ? Cross : Lock;
    texture->SetPixels(kSize, kSize, Paint(shape));
    return texture;
}

}  // namespace content
