#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace eng {

// DejaVu baked into the UI's font atlas at a few sizes and three styles; a text of any size draws
// with the nearest baked size at or above it, scaled down, so it stays sharp.
class UiFonts {
public:
    enum class Style { Regular, Bold, Italic };

    // Must run before the atlas is built (before the first UI frame). Each style takes the first
    // usable file among its candidates (the project's assets/fonts, then the system's font
    // folders); a damaged one is passed over with a warning. False, after one error, when the
    // regular style has none; bold and italic fall back to the regular face.
    bool Load(ImFontAtlas& atlas);
    const ImFont* Pick(float size, Style style) const;
    // The largest regular face, for 3-D text.
    const ImFont* Largest() const { return fonts_[0].back(); }

    // Where a font file of that name may be, in the order tried: the project's assets/fonts
    // folder, then the system's font folders under $XDG_DATA_DIRS.
    static std::vector<std::filesystem::path> Candidates(std::string_view fileName);
    // Why `bytes` are not a font file the atlas can take, or empty: too short or too large, no
    // font table directory, a table that runs past the end of the file (a truncated file), or a
    // font the TrueType reader refuses.
    static std::string Problem(std::string_view bytes);

private:
    static constexpr std::array<float, 4> kSizes = {16, 24, 40, 64};
    // Each face's file as read, with zeros after it: the atlas reads the fonts from here, and a
    // reader that looks a little past a table finds zeros, never memory that is not ours.
    std::array<std::vector<unsigned char>, 3> data_;
    std::array<std::array<ImFont*, kSizes.size()>, 3> fonts_{};
};

}  // namespace eng
