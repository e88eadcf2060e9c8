/*
 * Finds the DejaVu faces on disk, checks their bytes before a font reader relies on them, and adds
 * them to the ImGui atlas. Load asks ReadUsableFont for a face; that walks the paths from
 * Candidates, reads a file and puts its bytes through Problem until one passes. The accepted bytes
 * move into data_, where the atlas reads them through a plain pointer, and the font handles go
 * into fonts_ by style and size. Pick serves the drawing code from that table, so it needs a Load
 * that returned true.
 */
#include "engine/backend/sdl/ui_fonts.h"

#include <fmt/format.h>
#include <imgui.h>
#include <stb_truetype.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/storage/durable_file.h"

namespace eng {

namespace {

constexpr std::array<std::string_view, 3> kFiles = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                                    "DejaVuSans-Oblique.ttf"};

// Latin with its supplement, plus the few symbols the HUD uses.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0};

// Far above any font the UI uses (DejaVu Sans is under 1 MiB).
constexpr size_t kMaxFontBytes = size_t{32} << 20;
// The zeros after a font's bytes.
constexpr size_t kPadding = 64 * 1024;
// The offset table: version, table count, three search fields; then 16 bytes a table.
constexpr size_t kOffsetTableBytes = 12;
constexpr size_t kTableRecordBytes = 16;

// Two bytes 0x01 0x02 give 1 << 8 | 2 = 258. There is no range check here: the caller must know
// that `at + width` lies inside `bytes`, and a width above 4 would push the high bytes out of the
// result.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Every table the directory lists must lie inside the file.
std::string TableProblem(std::string_view bytes, size_t start) {
    // The first test keeps the subtraction from wrapping around, as both sides are unsigned.
    if (start > bytes.size() || bytes.size() - start < kOffsetTableBytes) return "it is too short";
    const size_t tables = BigEndian(bytes, start + 4, 2);
    if (tables == 0) return "it lists no font tables";
    // With the whole directory known to fit, the loop below can read its records without further
    // checks.
    if (bytes.size() - start - kOffsetTableBytes < tables * kTableRecordBytes) {
        return "its table directory is cut short";
    }
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = start + kOffsetTableBytes + i * kTableRecordBytes;
        // A record is a tag, a checksum, the offset at byte 8 and the length at byte 12. Both are
        // widened to 64 bits before adding, since 0xFFFFFFFF + 1 in 32 bits would wrap to 0 and
        // pass the test.
        const uint64_t offset = BigEndian(bytes, record + 8, 4);
        const uint64_t length = BigEndian(bytes, record + 12, 4);
        if (offset + length > bytes.size()) {
            return fmt::format("its table '{}' runs past the end of the file (cut short?)",
                               bytes.substr(record, 4));
        }
    }
    return {};
}

std::vector<unsigned char> Padded(std::string_view bytes) {
    std::vector<unsigned char> data(bytes.size() + kPadding, 0);
    std::copy(bytes.begin(), bytes.end(), data.begin());
    return data;
}

// The first usable file for `fileName`, padded, or nullopt (every problem found is a warning).
std::optional<std::vector<unsigned char>> ReadUsableFont(std::string_view fileName,
                                                         std::string& tried) {
    for (const std::filesystem::path& file : UiFonts::Candidates(fileName)) {
        FileRead read = ReadFile(file, kMaxFontBytes);
        // A file that is simply absent is normal and gets no warning; `tried` therefore names just
        // the files that were there but failed, for Load's error text.
        if (read.status == FileRead::Status::Missing) continue;
        tried += fmt::format("{}{}", tried.empty() ? "" : ", ", file.string());
        std::string problem = read.Ok() ? UiFonts::Problem(read.bytes) : read.error;
        if (problem.empty()) return Padded(read.bytes);
        Log::Warning(fmt::format("Font {} cannot be used: {}", file.string(), problem));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::filesystem::path> UiFonts::Candidates(std::string_view fileName) {
    std::vector<std::filesystem::path> files;
    if (auto project = Assets::ResourcePath(fmt::format("fonts/{}", fileName)); !project.empty())
        files.push_back(std::move(project));
    // An unset and an empty variable both mean the default folders. Empty entries in the list, as
    // in "/a::/b", are skipped below.
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && *dirs != '\0' ? dirs
                                                             : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty())
            files.push_back(std::filesystem::path(dir) / "fonts/truetype/dejavu" / fileName);
    }
    return files;
}

std::string UiFonts::Problem(std::string_view bytes) {
    if (bytes.empty()) return "it is empty";
    if (bytes.size() > kMaxFontBytes)
        return fmt::format("it is larger than {} bytes", kMaxFontBytes);
    // The reader is handed a padded copy, so nothing it reads lies outside the buffer.
    const std::vector<unsigned char> copy = Padded(bytes);
    // In a font collection the first face starts further into the file. Its table offsets still
    // count from the start of the file, so TableProblem compares them with the full size and not
    // with what follows `start`.
    const int start = stbtt_GetFontOffsetForIndex(copy.data(), 0);
    if (start < 0) return "it is not a TrueType or OpenType font";
    if (std::string problem = TableProblem(bytes, static_cast<size_t>(start)); !problem.empty())
        return problem;
    stbtt_fontinfo info;
    if (stbtt_InitFont(&info, copy.data(), start) == 0) return "the font reader refuses it";
    return {};
}

bool UiFonts::Load(ImFontAtlas& atlas) {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.FontDataOwnedByAtlas = false;  // data_ keeps the bytes
    for (size_t style = 0; style < kFiles.size(); ++style) {
        std::string tried;
        std::optional<std::vector<unsigned char>> data = ReadUsableFont(kFiles[style], tried);
        if (!data) {
            if (style == 0) {
                Log::Error(fmt::format("No usable font '{}' for the game's texts ({})", kFiles[0],
                                       tried.empty() ? "none found" : "tried " + tried));
                return false;
            }
            Log::Warning(
                fmt::format("Font '{}' not found; the regular face stands in", kFiles[style]));
            // The regular style is handled first and ends the load when it fails, so fonts_[0] is
            // already filled here.
            fonts_[style] = fonts_[0];
            continue;
        }
        // The bytes must reach their final place before the atlas gets a pointer to them; the four
        // sizes share this one buffer, and it must stay unchanged while the atlas may read it.
        data_[style] = std::move(*data);
        for (size_t i = 0; i < kSizes.size(); ++i) {
            fonts_[style][i] = atlas.AddFontFromMemoryTTF(data_[style].data(),
                                                          static_cast<int>(data_[style].size()),
                                                          kSizes[i], &config, kGlyphRanges);
        }
    }
    return true;
}

// A size of 20 takes the 24 face. Above 64 there is no larger face, so a size of 70 takes the 64
// one and is scaled up.
const ImFont* UiFonts::Pick(float size, Style style) const {
    const auto& faces = fonts_[static_cast<size_t>(style)];
    for (size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] >= size) return faces[i];
    }
    return faces.back();
}

}  // namespace eng
