/*
 * Keeps a process-wide registry of enabled canvases and works out each canvas's scale against the
 * display. Enabling, disabling or changing the sort order only marks the registry dirty; the next
 * call to Enabled() rebuilds the sorted list of root canvases. Enable and scale changes also
 * report a layout change to RectTransform. ScaleFactor reads the display size at each call and
 * stores nothing.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// Enabled canvases in enable order, and the root ones sorted for drawing, rebuilt when a canvas
// comes, goes or changes its sort order.
struct CanvasRegistry {
    std::vector<Handle<Canvas>> enabled;
    std::vector<Handle<Canvas>> sorted;
    bool dirty = true;

    CanvasRegistry() {
        // The hook captures this, which stays valid across resets because the one instance is a
        // function-local static.
        Engine::AddResetHook([this] {
            enabled.clear();
            sorted.clear();
            dirty = true;
        });
    }
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

// The walk starts at the parent, so a canvas does not count itself; an ancestor's Canvas component
// counts whether or not it is enabled.
bool IsNested(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetEntity().GetComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

void Rebuild(CanvasRegistry& r) {
    // Handles whose canvas is gone must go first, as the loop and the comparator below dereference
    // the rest.
    std::erase_if(r.enabled, [](const Handle<Canvas>& h) { return !h; });
    r.sorted.clear();
    for (const Handle<Canvas>& h : r.enabled) {
        if (!IsNested(*h)) r.sorted.push_back(h);
    }
    std::stable_sort(r.sorted.begin(), r.sorted.end(),
                     [](const Handle<Canvas>& a, const Handle<Canvas>& b) {
                         return a->SortOrder() < b->SortOrder();
                     });
    r.dirty = false;
}

}  // namespace

void Canvas::OnEnable() {
    CanvasRegistry& r = Registry();
    r.enabled.emplace_back(this);
    r.dirty = true;
    RectTransform::MarkLayoutChanged();
}

void Canvas::OnDisable() {
    CanvasRegistry& r = Registry();
    std::erase_if(r.enabled, [this](const Handle<Canvas>& h) { return !h || h.Get() == this; });
    r.dirty = true;
    RectTransform::MarkLayoutChanged();
}

void Canvas::SetSortOrder(int order) {
    sortOrder_ = order;
    Registry().dirty = true;
}

void Canvas::SetConstantScale(float factor) {
    scaleMode_ = CanvasScaleMode::ConstantPixelSize;
    // Zero, negative and NaN factors become 1, because CanvasRect divides by the scale.
    constantScale_ = factor > 0 ? factor : 1.0f;
    RectTransform::MarkLayoutChanged();
}

void Canvas::SetScaleWithScreenSize(Vec2 referenceResolution, float matchWidthOrHeight) {
    scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    referenceResolution_ = {std::max(referenceResolution.x, 1.0f),
                            std::max(referenceResolution.y, 1.0f)};
    match_ = Mathf::Clamp01(matchWidthOrHeight);
    RectTransform::MarkLayoutChanged();
}

float Canvas::ScaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
    const Vec2 screen = Display::Size();
    // Blending logarithms makes doubling and halving cancel out: a 1600 by 300 screen against 800
    // by 600 gives 1 and -1, so a match of 0.5 yields a scale of 1, where averaging 2 and 0.5
    // would give 1.25.
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match_));
}

Rect Canvas::CanvasRect() const {
    const Vec2 size = Display::Size() / ScaleFactor();
    return {0, 0, size.x, size.y};
}

std::span<const Handle<Canvas>> Canvas::Enabled() {
    CanvasRegistry& r = Registry();
    if (r.dirty) Rebuild(r);
    return r.sorted;
}

}  // namespace eng
