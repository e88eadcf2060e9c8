#pragma once

#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a screen overlay: widgets under it are laid out against the Display and drawn over
// the 3-D view, canvases with a higher sort order above lower ones. The canvas's units are pixels
// divided by its scale factor: a constant factor, or one that scales a layout made for the
// reference resolution to the screen (a logarithmic blend between matching width, 0, and height,
// 1).
class Canvas final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetConstantScale(float factor);
    void SetScaleWithScreenSize(Vec2 referenceResolution, float matchWidthOrHeight);
    float ScaleFactor() const;

    // The whole screen in this canvas's units, from (0, 0).
    Rect CanvasRect() const;

    // Enabled canvases on active entities, by sort order (ties in the order enabled). Canvases
    // nested under another canvas are drawn as part of it and are not listed.
    static std::span<const Handle<Canvas>> Enabled();

private:
    int sortOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ConstantPixelSize;
    float constantScale_ = 1;
    Vec2 referenceResolution_{800, 600};
    float match_ = 0;
};

}  // namespace eng
