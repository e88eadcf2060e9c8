#pragma once

#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The menus' widgets are optional scene references: each of these skips a missing one.
namespace Vrek::widgets {

inline void Show(const eng::Handle<eng::Entity>& object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetText(const eng::Handle<eng::Text>& text, std::string_view value) {
    if (text) text->SetText(value);
}

// Only when both the image and the picture exist.
inline void SetPicture(const eng::Handle<eng::Image>& image,
                       const eng::Handle<eng::Texture>& picture) {
    if (image && picture) image->SetTexture(picture);
}

}  // namespace Vrek::widgets
