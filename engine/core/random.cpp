/*
 * Produces numbers, points and rotations from one static four-word state that Next() advances.
 * Until InitState is called the state is the one for seed 0. The sphere and circle samplers that
 * reject points take a varying number of draws, but the same seed still repeats them exactly.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace eng {

namespace {

struct State {
    std::uint32_t x, y, z, w;
};

// Spreads one seed over the four words; never all zero, which would stick at zero.
State Seeded(std::uint32_t seed) {
    // Each word comes from the one before: seed 0 gives x = 0, y = 1, z = 1812433254.
    State s{};
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
    return s;
}

State& Shared() {
    static State state = Seeded(0);
    return state;
}

std::uint32_t Next() {
    State& s = Shared();
    const std::uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Shared() = Seeded(seed);
}

int Random::Range(int a, int b) {
    // Drawn before the equality test, so an empty range also uses up one draw.
    const std::uint32_t draw = Next();
    if (a == b) return a;
    const long long low = a < b ? a : b;
    // The span can exceed an int: from INT_MIN to INT_MAX it is 4294967295. Range(2, 5) has span 3
    // and gives 2, 3 or 4; Range(5, 2) gives 5, 4 or 3.
    const long long span = a < b ? static_cast<long long>(b) - a : static_cast<long long>(a) - b;
    const long long offset = static_cast<long long>(draw % static_cast<std::uint64_t>(span));
    // [a, b) counts up from a; the mirrored (b, a] counts down from a.
    return static_cast<int>(a < b ? low + offset : static_cast<long long>(a) - offset);
}

float Random::Range(float a, float b) {
    const double t = Value();
    const double value = static_cast<double>(a) + (static_cast<double>(b) - a) * t;
    // Rounding to float could land just outside the range, so the result is clamped to the ordered
    // ends.
    return Mathf::Clamp(static_cast<float>(value), Mathf::Min(a, b), Mathf::Max(a, b));
}

float Random::Value() {
    return static_cast<float>(Next() / 4294967295.0);
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes which draw goes to which axis. About 52% of
        // the cube lies in the sphere, so two tries are typical.
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        // Very short samples would normalise badly.
        if (p.SqrMagnitude() > 1e-4f) return p.Normalized();
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vec2 Random::OnUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    return {std::cos(angle), std::sin(angle)};
}

Quat Random::Rotation() {
    // Shoemake's method: three uniform draws give a uniform unit quaternion.
    const float u1 = Value();
    const float u2 = Value() * 2.0f * Mathf::PI;
    const float u3 = Value() * 2.0f * Mathf::PI;
    // The squares of a and b add up to 1, which gives the quaternion unit length; Normalize
    // removes the rounding error.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quat::Normalize(
        {a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

}  // namespace eng
