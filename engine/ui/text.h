#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/copy_policy.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace eng {

// A text widget. With rich text on, its colour and size tags split it into spans (Spans());
// otherwise it is one span as written. Setting the same text again changes nothing, so a HUD that
// rewrites its texts every frame costs no allocation while they stay the same.
class Text final : public Graphic {
public:
    Text() = default;
    explicit Text(std::string_view text) : text_(text) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool RichText() const { return richText_; }
    void SetRichText(bool rich);
    const std::string& Font() const { return font_; }
    void SetFont(std::string font);

    // The text as drawn: parsed when first asked for after a change.
    const std::vector<TextSpan>& Spans() const;

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    std::string font_ = "DejaVuSans";

    // The spans of the text, worked out on first use after a change; a copy works out its own.
    struct Runtime {
        std::vector<TextSpan> spans;
        uint64_t spansVersion = ~uint64_t{0};
    };
    mutable NotCopied<Runtime> runtime_;
};

}  // namespace eng
