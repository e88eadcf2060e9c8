/*
 * Sends colour and alpha changes through Assign, so setting the current value again leaves the
 * version unchanged.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace eng {

void Graphic::SetColor(Color color) {
    Assign(color_, color);
}

void Graphic::SetAlpha(float alpha) {
    Color c = color_;
    c.a = alpha;
    SetColor(c);
}

Rect Graphic::ScreenRect() const {
    return RectTransform::ScreenRectOf(GetEntity());
}

}  // namespace eng
