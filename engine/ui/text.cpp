/*
 * Stores the text's properties through Assign and builds its spans lazily, keeping them for as
 * long as Version() stays the same.
 */
#include "engine/ui/text.h"

#include <utility>

namespace eng {

void Text::SetText(std::string_view text) {
    Assign(text_, text);
}
void Text::SetFontSize(int size) {
    Assign(fontSize_, size);
}
void Text::SetAlignment(TextAnchor alignment) {
    Assign(alignment_, alignment);
}
void Text::SetRichText(bool rich) {
    Assign(richText_, rich);
}
void Text::SetFont(std::string font) {
    Assign(font_, std::move(font));
}

const std::vector<TextSpan>& Text::Spans() const {
    if (runtime_.spansVersion == Version()) return runtime_.spans;
    if (richText_) {
        ParseRichText(text_, GetColor(), runtime_.spans);
    } else {
        // Empty text gives no spans; otherwise the single span keeps size 0, which stands for the
        // text's own font size.
        runtime_.spans.resize(text_.empty() ? 0 : 1);
        if (!text_.empty()) runtime_.spans.front() = TextSpan{text_, GetColor()};
    }
    runtime_.spansVersion = Version();
    return runtime_.spans;
}

}  // namespace eng
