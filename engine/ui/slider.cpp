/*
 * Turns pointer positions into a value, and the value into anchors for the fill and the handle.
 * New values pass through Clean, which clamps and then rounds, and Apply, which stores them. Apply
 * does not notify; OnPointerDown does so itself, and OnDrag reuses it. ValueAt and ScreenPointFor
 * run in opposite directions over the same screen rectangle.
 */
#include "engine/ui/slider.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
bool Vertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetRange(float min, float max) {
    if (max < min) {
        Log::Warning(fmt::format("Slider '{}': range {}..{} swapped", Name(), min, max));
        std::swap(min, max);
    }
    min_ = min;
    max_ = max;
    Apply(Clean(value_));
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Apply(Clean(value_));
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Apply(Clean(value));
}

float Slider::NormalizedValue() const {
    // An empty range, where min equals max, reads as 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(min_, max_, normalized));
}

void Slider::SetFillRect(Handle<RectTransform> fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(Handle<RectTransform> handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Apply(ValueAt(event.position));
    onValueChanged_.Invoke(value_);
}

void Slider::OnDrag(const PointerEvent& event) {
    OnPointerDown(event);
}

float Slider::ValueAt(Vec2 screen) const {
    const Rect r = RectTransform::ScreenRectOf(GetEntity());
    const bool vertical = Vertical(direction_);
    const float length = vertical ? r.height : r.width;
    const float offset = vertical ? screen.y - r.y : screen.x - r.x;
    float t = length > 0 ? Mathf::Clamp01(offset / length) : 0.0f;
    // On a slider spanning x 100..300 a pointer at 160 gives t = 0.3; right to left that becomes
    // 0.7, or 7 in a range of 0..10.
    if (Reversed(direction_)) t = 1 - t;
    return Clean(Mathf::Lerp(min_, max_, t));
}

Vec2 Slider::ScreenPointFor(float value) const {
    const Rect r = RectTransform::ScreenRectOf(GetEntity());
    float t = max_ > min_ ? Mathf::Clamp01((value - min_) / (max_ - min_)) : 0.0f;
    // Undoes the flip in ValueAt: in the same slider, value 7 gives 0.7, then 0.3, and so x = 160.
    if (Reversed(direction_)) t = 1 - t;
    const Vec2 centre = r.Center();
    return Vertical(direction_) ? Vec2{centre.x, r.y + t * r.height}
                                : Vec2{r.x + t * r.width, centre.y};
}

float Slider::Clean(float value) const {
    const float clamped = Mathf::Clamp(value, min_, max_);
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

void Slider::Apply(float value) {
    if (value_ == value) return;
    // Stored before the redraw, because UpdateVisuals reads value_ through NormalizedValue.
    value_ = value;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const float t = Reversed(direction_) ? 1 - n : n;
    const bool vertical = Vertical(direction_);
    if (RectTransform* fill = fill_.Get()) {
        // The fill grows from the end where the value is lowest: at a normalized 0.3 it covers
        // 0..0.3, or 0.7..1 when reversed. Across the direction it spans the whole parent.
        const float from = Reversed(direction_) ? t : 0.0f, to = Reversed(direction_) ? 1.0f : t;
        fill->SetAnchors(vertical ? Vec2{0, from} : Vec2{from, 0},
                         vertical ? Vec2{1, to} : Vec2{to, 1});
    }
    if (RectTransform* handle = handle_.Get()) {
        // Both anchors share t along the direction, so the handle's length there comes from its
        // sizeDelta alone.
        handle->SetAnchors(vertical ? Vec2{0, t} : Vec2{t, 0}, vertical ? Vec2{1, t} : Vec2{t, 1});
    }
}

}  // namespace eng
