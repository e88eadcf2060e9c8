#include "engine/math/noise.h"

#include <cmath>
#include <cstdint>

#include "engine/math/mathf.h"

namespace eng {

namespace {

// A lattice-point hash (integer mixing) in place of a permutation table.
std::uint32_t Hash(std::int32_t ix, std::int32_t iy) {
    std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(iy) * 0xd8163841u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Dot product of the offset (dx, dy) with one of eight gradients.
float Gradient(std::uint32_t hash, float dx, float dy) {
    switch (hash & 7u) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at the lattice.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float PerlinNoise(float x, float y) {
    const std::int32_t ix = Mathf::FloorToInt(x);
    const std::int32_t iy = Mathf::FloorToInt(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    const float u = Fade(fx);
    const float v = Fade(fy);
    const float bottom = Mathf::LerpUnclamped(Gradient(Hash(ix, iy), fx, fy),
                                              Gradient(Hash(ix + 1, iy), fx - 1.0f, fy), u);
    const float top = Mathf::LerpUnclamped(Gradient(Hash(ix, iy + 1), fx, fy - 1.0f),
                                           Gradient(Hash(ix + 1, iy + 1), fx - 1.0f, fy - 1.0f), u);
    // The raw value lies within [-1, 1].
    return Mathf::Clamp01((Mathf::LerpUnclamped(bottom, top, v) + 1.0f) * 0.5f);
}

}  // namespace eng
