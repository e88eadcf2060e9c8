/*
 * Splits tagged text into styled spans in one pass from left to right. ParseRichText hands the
 * plain text before each '<' to SpanWriter in the style StyleStack reports at that moment, then
 * offers the tag to StyleStack. An applied tag changes the style for what follows and disappears
 * from the output; a refused one is written out as text. Finish must come last, because until then
 * the output may still hold spans from an earlier parse.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace eng {
namespace {

struct Style {
    Color color;
    int size = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const Style&) const = default;
};

constexpr std::array<std::pair<std::string_view, Color>, 10> kNamedColors{{
    {"red", Color::Red()},
    {"green", Color::Green()},
    {"blue", Color::Blue()},
    {"white", Color::White()},
    {"black", Color::Black()},
    {"yellow", Color::Yellow()},
    {"cyan", Color::Cyan()},
    {"magenta", Color::Magenta()},
    {"grey", Color::Grey()},
    {"gray", Color::Gray()},
}};

std::optional<int> HexByte(std::string_view two) {
    int value = 0;
    const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (error != std::errc() || end != two.data() + 2) return std::nullopt;
    return value;
}

std::optional<Color> ParseColor(std::string_view value) {
    // Quotes are stripped only as a pair, so a value with just one of them matches no name and is
    // refused.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    for (const auto& [name, color] : kNamedColors) {
        if (value == name) return color;
    }
    if (value.empty() || value.front() != '#' || (value.size() != 7 && value.size() != 9)) {
        return std::nullopt;
    }
    // Alpha stays 255 when only six digits are given: "#FF8000" runs the loop for i = 0 to 2,
    // reading pairs at offsets 1, 3 and 5. A nine-character value adds the pair at offset 7.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < value.size(); ++i) {
        const auto byte = HexByte(value.substr(1 + i * 2, 2));
        if (!byte) return std::nullopt;
        bytes[i] = *byte;
    }
    return Color::FromRGBA8(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                            static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3]));
}

std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The number must use up the whole value, so "12px" is refused, as are zero and negative
    // sizes.
    if (error != std::errc() || end != value.data() + value.size() || size <= 0)
        return std::nullopt;
    return size;
}

// Writes spans into `out`, reusing the strings already there.
class SpanWriter {
public:
    explicit SpanWriter(std::vector<TextSpan>& out) : out_(out) {}

    void Append(std::string_view chunk, const Style& style) {
        if (chunk.empty()) return;
        // Text in an unchanged style joins the previous span, so a literal '<' or a dropped
        // closing tag does not split a run.
        if (used_ > 0 && StyleOf(out_[used_ - 1]) == style) {
            out_[used_ - 1].text.append(chunk);
            return;
        }
        if (used_ == out_.size()) out_.emplace_back();
        // The slot may hold a span from an earlier parse, so every field is overwritten; assign
        // lets the string keep its storage.
        TextSpan& span = out_[used_++];
        span.text.assign(chunk);
        span.color = style.color;
        span.size = style.size;
        span.bold = style.bold;
        span.italic = style.italic;
    }

    // Drops the spans beyond those written this time, such as the last two when five were there
    // and three were written.
    void Finish() { out_.resize(used_); }

private:
    static Style StyleOf(const TextSpan& s) { return {s.color, s.size, s.bold, s.italic}; }

    std::vector<TextSpan>& out_;
    size_t used_ = 0;
};

// The open tags, innermost last.
class StyleStack {
public:
    explicit StyleStack(Color base) : base_(base) {}

    Style Current() const {
        // Bold and italic are depths rather than flags: in <b><b>x</b>y</b> the first closing tag
        // leaves the depth at 1, so y is still bold.
        Style s{base_, 0, bold_ > 0, italic_ > 0};
        if (colorDepth_ > 0) s.color = colors_[colorDepth_ - 1];
        if (sizeDepth_ > 0) s.size = sizes_[sizeDepth_ - 1];
        return s;
    }

    // True when `tag` (the text between < and >) is one of ours and was applied.
    bool Apply(std::string_view tag) {
        if (tag.starts_with("color=")) return Push(colors_, colorDepth_, ParseColor(tag.substr(6)));
        if (tag.starts_with("size=")) return Push(sizes_, sizeDepth_, ParseSize(tag.substr(5)));
        if (tag == "b" || tag == "i") {
            ++(tag == "b" ? bold_ : italic_);
            return true;
        }
        if (tag == "/color") return Pop(colorDepth_);
        if (tag == "/size") return Pop(sizeDepth_);
        if (tag == "/b") return Pop(bold_);
        if (tag == "/i") return Pop(italic_);
        return false;
    }

private:
    static constexpr size_t kMaxDepth = 16;

    template <class T>
    static bool Push(std::array<T, kMaxDepth>& stack, size_t& depth, std::optional<T> value) {
        // A value that did not parse, or a seventeenth open tag of the same kind, is refused,
        // which makes the caller keep the tag as text.
        if (!value || depth == kMaxDepth) return false;
        stack[depth++] = *value;
        return true;
    }
    // A closing tag is ours whether or not its opening tag came first; an unmatched one is dropped.
    static bool Pop(size_t& depth) {
        if (depth > 0) --depth;
        return true;
    }

    Color base_;
    std::array<Color, kMaxDepth> colors_{};
    std::array<int, kMaxDepth> sizes_{};
    size_t colorDepth_ = 0;
    size_t sizeDepth_ = 0;
    size_t bold_ = 0;
    size_t italic_ = 0;
};

}  // namespace

void ParseRichText(std::string_view text, Color base, std::vector<TextSpan>& out) {
    SpanWriter writer(out);
    StyleStack styles(base);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('<', pos);
        if (open == std::string_view::npos) {
            writer.Append(text.substr(pos), styles.Current());
            break;
        }
        writer.Append(text.substr(pos, open - pos), styles.Current());
        const size_t close = text.find('>', open + 1);
        if (close != std::string_view::npos &&
            styles.Apply(text.substr(open + 1, close - open - 1))) {
            pos = close + 1;
        } else {
            // Only the '<' is written and the scan resumes just after it, so a real tag further on
            // is still found. In "1 < 2 <b>x" the first candidate is " 2 <b", which is refused;
            // the next '<' then opens bold for x.
            writer.Append(text.substr(open, 1), styles.Current());
            pos = open + 1;
        }
    }
    writer.Finish();
}

}  // namespace eng
