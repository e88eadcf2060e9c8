#pragma once

#include "engine/math/vec2.h"

namespace Vrek {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// The screen size of a resolution setting from the native size: 0 half of it, 1 two thirds of
// it, 2 (or any other value) all of it, each side truncated to whole pixels.
constexpr ScreenSize ScreenSizeFor(int setting, eng::Vec2 native) {
    switch (setting) {
        case 0:
            return {static_cast<int>(native.x * 0.5f), static_cast<int>(native.y * 0.5f)};
        case 1:
            return {static_cast<int>(native.x / 1.5f), static_cast<int>(native.y / 1.5f)};
        default:
            return {static_cast<int>(native.x), static_cast<int>(native.y)};
    }
}

}  // namespace Vrek
