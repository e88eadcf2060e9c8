/*
 * Compares before assigning, so the version counts real text changes only.
 */
#include "engine/render/text_mesh.h"

namespace eng {

void TextMesh::SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text);
    ++version_;
}

}  // namespace eng
