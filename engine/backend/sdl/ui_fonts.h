#pragma once

#include <array>
#include <filesystem>
#include <string_view>

struct ImFont;
struct ImFontAtlas;

namespace eng {

// DejaVu baked into the UI's font atlas at a few sizes and three styles; a text of any size draws
// with the nearest baked size at or above it, scaled down, so it stays sharp.
class UiFonts {
public:
    enum class Style { Regular, Bold, Italic };

    // Must run before the atlas is built (before the first UI frame). Falls back to the atlas's
    // built-in font, with a warning, when DejaVu is not found.
    void Load(ImFontAtlas& atlas);
    const ImFont* Pick(float size, Style style) const;
    // The largest regular face, for 3-D text.
    const ImFont* Largest() const { return fonts_[0].back(); }

    // A font file by name: the project's assets/fonts folder first, then the system's font
    // folders under $XDG_DATA_DIRS. Empty when neither has it.
    static std::filesystem::path Find(std::string_view fileName);

private:
    static constexpr std::array<float, 4> kSizes = {16, 24, 40, 64};
    std::array<std::array<ImFont*, kSizes.size()>, 3> fonts_{};
};

}  // namespace eng
