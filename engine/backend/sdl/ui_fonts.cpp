/*
 * Finds the DejaVu font files, adds them to the ImGui atlas at the baked sizes and picks a face
 * for a wanted text size. Load fills a table indexed by style and then by size, and Pick and
 * Largest read it, so Load has to run first.
 */
#include "engine/backend/sdl/ui_fonts.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// The order must match UiFonts::Style, whose value Pick uses as the row index.
constexpr std::array<std::string_view, 3> kFiles = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                    "DejaVuSans-Oblique.ttf"};

// Latin with its supplement, plus the few symbols the HUD uses.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0};

}  // namespace

std::filesystem::path UiFonts::Find(std::string_view fileName) {
    const std::filesystem::path project = Assets::ResourcePath(fmt::format("fonts/{}", fileName));
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!project.empty() && std::filesystem::is_regular_file(project, ec)) return project;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs
                                                             : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        const std::filesystem::path file =
            std::filesystem::path(dir) / "fonts/truetype/dejavu" / fileName;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

void UiFonts::Load(ImFontAtlas& atlas) {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    for (size_t style = 0; style < kFiles.size(); ++style) {
        const std::filesystem::path file = Find(kFiles[style]);
        if (file.empty()) {
            Log::Warning(fmt::format("Font '{}' not found; using a stand-in", kFiles[style]));
            // The regular style is loaded first, so its row is already filled when a missing bold
            // or italic borrows it.
            if (style == 0) {
                fonts_[0].fill(atlas.AddFontDefault());
            } else {
                fonts_[style] = fonts_[0];
            }
            continue;
        }
        // The atlas keeps the pointer to the glyph ranges until it is built, so they need static
        // lifetime.
        for (size_t i = 0; i < kSizes.size(); ++i) {
            fonts_[style][i] =
                atlas.AddFontFromFileTTF(file.string().c_str(), kSizes[i], &config, kGlyphRanges);
        }
    }
}

const ImFont* UiFonts::Pick(float size, Style style) const {
    const auto& faces = fonts_[static_cast<size_t>(style)];
    // Relies on kSizes ascending: 20 picks 24, while 100 falls through to 64 and is scaled up.
    for (size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] >= size) return faces[i];
    }
    return faces.back();
}

}  // namespace eng
