#pragma once

#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between min and max (rounded to whole numbers when asked), set by pressing or dragging
// along the slider's rectangle. A press or drag notifies every time, even at the same value;
// SetValue from code does not notify. The fill rectangle, when set, is anchored to cover the
// filled part of its parent, and the handle sits at the value.
class Slider final : public Selectable {
public:
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    // Bounds with max below min are swapped, with a logged warning. The value is kept within them.
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const { return direction_; }
    void SetDirection(SliderDirection direction);

    float Value() const { return value_; }
    void SetValue(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);
    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    void SetFillRect(Handle<RectTransform> fill);
    void SetHandleRect(Handle<RectTransform> handle);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    // The value a pointer at `screen` would give.
    float ValueAt(Vec2 screen) const;
    // The screen point that gives `value` (the middle of the slider across its direction).
    Vec2 ScreenPointFor(float value) const;

private:
    float Clean(float value) const;
    void Apply(float value);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace eng
