/*
 * Blanks the text component found on its own entity at start.
 */
#include "game/menus/widgets/text_alpha.h"

#include "engine/core/entity.h"

namespace Vrek {

void TextAlpha::Start() {
    text = GetEntity().GetComponent<eng::Text>();
    if (text) text->SetText("");
}

}  // namespace Vrek
