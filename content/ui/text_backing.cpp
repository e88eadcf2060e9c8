/*
 * Turns its own object's image on or off to match the text; an unset text counts as empty.
 */
#include "content/ui/text_backing.h"

#include "engine/core/entity.h"
#include "engine/ui/image.h"

namespace content::ui {

void TextBacking::LateUpdate() {
    eng::Image* backing = GetComponent<eng::Image>();
    if (backing == nullptr) return;
    const bool says = text && !text->GetText().empty();
    if (backing->IsEnabled() != says) backing->SetEnabled(says);
}

}  // namespace content::ui
