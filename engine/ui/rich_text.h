#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace eng {

// A run of text with one look. Size 0 means the text's own font size.
struct TextSpan {
    std::string text;
    Color color;
    int size = 0;
    bool bold = false;
    bool italic = false;
};

// Splits text with the tags <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (red, green, blue,
// white, black, yellow, cyan, magenta, grey, gray), <size=N>, <b> and <i>, each closed by its
// </...> tag, into spans drawn in `base` colour where no colour tag applies. A tag that is not one
// of these, or is malformed, stays in the text as written; a closing tag without its opening tag
// is dropped. `out` is reused, so parsing the same shape again does not allocate.
void ParseRichText(std::string_view text, Color base, std::vector<TextSpan>& out);

}  // namespace eng
