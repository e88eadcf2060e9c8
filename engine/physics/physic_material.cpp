/*
 * Applies a single mode to both values, so swapping the two materials gives the same result.
 */
#include "engine/physics/physic_material.h"

#include <algorithm>

namespace eng {

float CombineMaterialValue(float a, MaterialCombine modeA, float b, MaterialCombine modeB) {
    // Average (0) against Multiply (2) picks Multiply, so 0.6 and 0.5 give 0.3.
    switch (std::max(modeA, modeB)) {
        case MaterialCombine::Minimum:
            return std::min(a, b);
        case MaterialCombine::Multiply:
            return a * b;
        case MaterialCombine::Maximum:
            return std::max(a, b);
        case MaterialCombine::Average:
            break;
    }
    return (a + b) * 0.5f;
}

}  // namespace eng
