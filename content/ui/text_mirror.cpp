/*
 * Copies the source's text on every late update, and does nothing when either widget is missing.
 */
#include "content/ui/text_mirror.h"

#include "engine/core/entity.h"

namespace content::ui {

void TextMirror::LateUpdate() {
    eng::Text* own = GetEntity().GetComponent<eng::Text>();
    if (own != nullptr && source) own->SetText(source->GetText());
}

}  // namespace content::ui
