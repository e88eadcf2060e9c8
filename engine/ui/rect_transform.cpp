/*
 * Works out where a widget lies on screen from its anchors, pivot, size and parent. The screen
 * getters read Current(), which returns the cached placement or calls Compute(); Compute() in turn
 * asks the nearest parent widget for its Current(), so a stale chain is refreshed from the top
 * down. One layout counter serves all widgets, so a change to one makes every cached placement
 * stale until it is next asked for. A setter must therefore store its values and then call
 * MarkLayoutChanged.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

struct Epoch {
    // Starts at 1 while a new widget's cachedEpoch is 0, so the widget's first lookup always
    // computes.
    uint64_t value = 1;
    Epoch() {
        // A reset moves the counter on, so placements cached before it no longer match.
        Engine::AddResetHook([this] { ++value; });
    }
};

Epoch& LayoutState() {
    static Epoch epoch;
    return epoch;
}

}  // namespace

uint64_t RectTransform::LayoutEpoch() {
    return LayoutState().value;
}
void RectTransform::MarkLayoutChanged() {
    ++LayoutState().value;
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
    anchorMin_ = anchor;
    MarkLayoutChanged();
}
void RectTransform::SetAnchorMax(Vec2 anchor) {
    anchorMax_ = anchor;
    MarkLayoutChanged();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    MarkLayoutChanged();
}
void RectTransform::SetPivot(Vec2 pivot) {
    pivot_ = pivot;
    MarkLayoutChanged();
}
void RectTransform::SetAnchoredPosition(Vec2 position) {
    // An unchanged value returns before the counter moves, which spares every other widget a
    // recomputation.
    if (anchoredPosition_ == position) return;
    anchoredPosition_ = position;
    MarkLayoutChanged();
}
void RectTransform::SetSizeDelta(Vec2 size) {
    if (sizeDelta_ == size) return;
    sizeDelta_ = size;
    MarkLayoutChanged();
}
void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    pivot_ = pivot;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    MarkLayoutChanged();
}
void RectTransform::Stretch() {
    Set({0, 0}, {1, 1}, pivot_, {0, 0}, {0, 0});
}

namespace {

// The space a child is laid out in: a local point p lands on screen at screenPivot + p * scale.
struct ParentSpace {
    Rect local;  // relative to the parent's pivot
    Vec2 screenPivot;
    Vec2 scale;
};

ParentSpace CanvasSpace(const Canvas& canvas) {
    const float s = canvas.ScaleFactor();
    return {canvas.CanvasRect(), {0, 0}, {s, s}};
}

ParentSpace ScreenSpace() {
    const Vec2 size = Display::Size();
    return {{0, 0, size.x, size.y}, {0, 0}, {1, 1}};
}

}  // namespace

RectTransform::Placement RectTransform::Compute() const {
    ParentSpace parent = ScreenSpace();
    // A widget on the canvas's own entity takes the canvas rectangle as it is; its anchors, pivot
    // and size play no part.
    if (const Canvas* own = GetComponent<Canvas>()) {
        const ParentSpace space = CanvasSpace(*own);
        return {space.local, space.screenPivot, space.scale};
    }
    // The nearest ancestor with a RectTransform or a Canvas decides the space; entities with
    // neither are passed over. With none found, the screen space set above stands.
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        const Entity& e = t->GetEntity();
        if (const RectTransform* rt = e.GetComponent<RectTransform>()) {
            const Placement& p = rt->Current();
            parent = {p.local, p.screenPivot, p.scale};
            break;
        }
        if (const Canvas* canvas = e.GetComponent<Canvas>()) {
            parent = CanvasSpace(*canvas);
            break;
        }
    }
    // With the default layout in an 800x600 parent whose local rectangle starts at 0,0, lo and hi
    // are both (400, 300), the size is 100x100 and the pivot lands at (400, 300). The local
    // rectangle then starts at (-50, -50), and a parent scale of 2 puts the pivot at (800, 600) on
    // screen.
    const Vec2 lo = parent.local.Min() + Vec2::Scale(anchorMin_, parent.local.Size());
    const Vec2 hi = parent.local.Min() + Vec2::Scale(anchorMax_, parent.local.Size());
    const Vec2 size = hi - lo + sizeDelta_;
    const Vec2 pivotInParent = lo + Vec2::Scale(hi - lo, pivot_) + anchoredPosition_;
    const Vec3 localScale = GetTransform().LocalScale();
    Placement out;
    // The widget's own scale goes into out.scale but not into screenPivot, so scaling leaves the
    // pivot where it is.
    out.scale = Vec2::Scale(parent.scale, {localScale.x, localScale.y});
    out.screenPivot = parent.screenPivot + Vec2::Scale(pivotInParent, parent.scale);
    const Vec2 min = -Vec2::Scale(size, pivot_);
    out.local = {min.x, min.y, size.x, size.y};
    return out;
}

const RectTransform::Placement& RectTransform::Current() const {
    const uint64_t epoch = LayoutEpoch();
    const uint64_t transformVersion = GetTransform().Version();
    const uint64_t displayVersion = Display::Version();
    if (epoch != runtime_.cachedEpoch || transformVersion != runtime_.cachedTransformVersion ||
        displayVersion != runtime_.cachedDisplayVersion) {
        runtime_.cached = Compute();
        runtime_.cachedEpoch = epoch;
        runtime_.cachedTransformVersion = transformVersion;
        runtime_.cachedDisplayVersion = displayVersion;
    }
    return runtime_.cached;
}

Vec2 RectTransform::Size() const {
    return Current().local.Size();
}

Rect RectTransform::ScreenRect() const {
    const Placement& p = Current();
    const Vec2 min = p.screenPivot + Vec2::Scale(p.local.Min(), p.scale);
    const Vec2 max = p.screenPivot + Vec2::Scale(p.local.Max(), p.scale);
    // A negative scale swaps the corners: local x from 0 to 100 at scale -1 and pivot 400 gives
    // 400 and 300, which are sorted to 300..400.
    return Rect::MinMaxRect(Mathf::Min(min.x, max.x), Mathf::Min(min.y, max.y),
                            Mathf::Max(min.x, max.x), Mathf::Max(min.y, max.y));
}

Vec2 RectTransform::ScreenPivot() const {
    return Current().screenPivot;
}
Vec2 RectTransform::ScreenScale() const {
    return Current().scale;
}

Rect RectTransform::ScreenRectOf(const Entity& entity) {
    for (const Transform* t = &entity.GetTransform(); t != nullptr; t = t->Parent()) {
        if (const RectTransform* rt = t->GetEntity().GetComponent<RectTransform>()) {
            return rt->ScreenRect();
        }
        if (t->GetEntity().GetComponent<Canvas>() != nullptr) break;  // a canvas fills the screen
    }
    const Vec2 size = Display::Size();
    return {0, 0, size.x, size.y};
}

}  // namespace eng
