/*
 * MoveTowards and ClampMagnitude compare squared lengths, so a vector already within the limit
 * comes back unchanged without a square root.
 */
#pragma once

#include <cmath>

#include "engine/math/mathf.h"

// Shared bodies of the Vec2 and Vec3 operations that only need Dot, SqrMagnitude and arithmetic.
namespace eng::vector_ops {

template <typename V>
V MoveTowards(V current, V target, float maxDistance) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.SqrMagnitude();
    // The zero test guards the division below. A negative maxDistance skips the second test, as
    // its square would count as reach, and steps away: from 0 towards 10 with -2 gives -2.
    if (sqrDistance == 0.0f || (maxDistance >= 0.0f && sqrDistance <= maxDistance * maxDistance))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistance;
}

template <typename V>
V ClampMagnitude(V v, float maxLength) {
    if (v.SqrMagnitude() <= maxLength * maxLength) return v;
    return v.Normalized() * maxLength;
}

template <typename V>
float Angle(V from, V to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

}  // namespace eng::vector_ops
