#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace eng {

class Entity;

// The layout of a widget inside its parent's rectangle (the parent's RectTransform, or the
// canvas, or the whole screen). The anchors are fractions of the parent's rectangle; between
// them the widget stretches, and sizeDelta adds to that span. The pivot (fractions of the widget)
// sits at the anchors' reference point moved by anchoredPosition. The transform's local scale
// scales the widget and its children about the pivot. Rotation is the front end's to draw; hit
// tests use the unrotated rectangle.
//
// Screen rectangles are in pixels from the bottom-left corner of the Display. They are computed
// on demand and cached until a layout value, a transform above or the screen size changes.
class RectTransform final : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 anchor);
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 position);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 size);
    // Anchors, pivot, position and size at once.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Stretch over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    // The widget's size in its own units (before scale).
    Vec2 Size() const;
    Rect ScreenRect() const;
    // The pivot's position on screen.
    Vec2 ScreenPivot() const;
    // Pixels per unit of this widget's own space on screen (canvas scale times local scales).
    Vec2 ScreenScale() const;

    // The screen rectangle of any entity: its RectTransform's, else the nearest parent's, else
    // the whole screen.
    static Rect ScreenRectOf(const Entity& entity);

    // Bumped whenever any layout value of any widget (or a canvas's scale) changes; caches
    // compare it.
    static uint64_t LayoutEpoch();
    static void MarkLayoutChanged();

private:
    struct Placement {
        Rect local;        // in this widget's own units, relative to its pivot
        Vec2 screenPivot;  // the pivot on screen
        Vec2 scale;        // pixels per own unit
    };
    const Placement& Current() const;
    Placement Compute() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};

    // The last placement and what it was worked out from; a copy works out its own.
    struct Runtime {
        Placement cached{};
        uint64_t cachedEpoch = 0;
        uint64_t cachedTransformVersion = 0;
        uint64_t cachedDisplayVersion = 0;
    };
    mutable NotCopied<Runtime> runtime_;
};

}  // namespace eng
