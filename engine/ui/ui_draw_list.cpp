/*
 * Flattens the UI into one vector by walking the transform tree under each enabled canvas. The
 * order of the entries is the only record of depth, so the drawing order and the hit test in the
 * pointer code both depend on it.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

void Visit(const Canvas& canvas, const Transform& t, std::vector<UiDrawItem>& out) {
    const Entity& entity = t.GetEntity();
    // Returning here drops the whole subtree, not just this entity.
    if (!entity.ActiveInHierarchy()) return;
    for (const auto& component : entity.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
            out.push_back({&canvas, graphic, graphic->ScreenRect()});
        }
    }
    for (int i = 0; i < t.ChildCount(); ++i)
        Visit(canvas, t.GetChild(i), out);
}

}  // namespace

void CollectUiDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    for (const Handle<Canvas>& h : Canvas::Enabled()) {
        if (const Canvas* canvas = h.Get()) Visit(*canvas, canvas->GetTransform(), out);
    }
}

}  // namespace eng
