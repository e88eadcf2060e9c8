#pragma once

#include <vector>

#include "engine/math/rect.h"

namespace eng {

class Graphic;
class Canvas;

struct UiDrawItem {
    const Canvas* canvas;
    const Graphic* graphic;  // an Image or a Text; valid until the scene changes
    Rect screenRect;
};

// The UI in the order it is drawn, back to front: canvases by sort order, and inside each canvas
// the hierarchy depth first (a parent before its children, children in sibling order). Only
// enabled graphics on active entities are listed. `out` is reused, so collecting an unchanged UI
// each frame does not allocate.
void CollectUiDrawList(std::vector<UiDrawItem>& out);

}  // namespace eng
