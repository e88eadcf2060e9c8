/*
 * Checks how the UI font is vetted and what the window does when the game's own copy is damaged.
 * SystemFont supplies one good font, and DamagedFonts derives broken variants from it, each with
 * the words its problem must contain. The first test gives those bytes straight to
 * UiFonts::Problem; the window test writes them into a temporary data root and opens a real
 * backend. XDG_DATA_DIRS decides whether a system copy can be found, so the fixture saves and
 * restores it.
 */
#include "engine/backend/sdl/ui_fonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/storage/durable_file.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The font the setup installs, as the game finds it.
std::string SystemFont() {
    // The first candidate that can be read wins; an empty result means none could, which both
    // tests assert against before using it.
    for (const fs::path& file : UiFonts::Candidates("DejaVuSans.ttf")) {
        if (FileRead read = ReadFile(file); read.Ok()) return std::move(read.bytes);
    }
    return {};
}

// The fixed seed yields the same bytes on each run, so a failure can be repeated.
std::string Garbage(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

struct DamagedFont {
    const char* what;
    std::string bytes;
    const char* problem;
};

// An OpenType file opens with a 12-byte header and then 16-byte table records. 12 bytes therefore
// leave no record at all, and 100 bytes end inside the sixth; the later cuts keep the directory
// and lose table data.
std::vector<DamagedFont> DamagedFonts(const std::string& good) {
    return {
        {"empty", "", "it is empty"},
        {"garbage", Garbage(64 * 1024), "not a TrueType or OpenType font"},
        {"text", "This is not a font at all, only words.", "not a TrueType or OpenType font"},
        {"the header alone", good.substr(0, 12), "table directory is cut short"},
        {"cut in its directory", good.substr(0, 100), "table directory is cut short"},
        {"cut in half", good.substr(0, good.size() / 2), "runs past the end of the file"},
        {"a byte short", good.substr(0, good.size() - 1), "runs past the end of the file"},
    };
}

TEST(UiFontsTest, OnlyAWholeFontPassesTheCheck) {
    const std::string good = SystemFont();
    ASSERT_FALSE(good.empty()) << "scripts/setup installs fonts-dejavu-core";
    EXPECT_EQ(UiFonts::Problem(good), "");
    for (const DamagedFont& font : DamagedFonts(good)) {
        SCOPED_TRACE(font.what);
        EXPECT_NE(UiFonts::Problem(font.bytes).find(font.problem), std::string::npos)
            << UiFonts::Problem(font.bytes);
    }
}

// A damaged font in the game's own folder: the window opens with the system's copy, or, with no
// usable copy anywhere, does not open and says so in one error; it never aborts.
class DamagedFontWindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shippedRoot_ = Assets::DataRoot();
        Assets::SetDataRoot(DataDir().Path());
        fs::create_directory(DataDir().Path() / "fonts");
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        // Copied into a string because setenv may invalidate the pointer getenv returned. No value
        // records that the variable was unset, so TearDown can unset it again.
        savedDirs_ = dirs != nullptr ? std::optional<std::string>(dirs) : std::nullopt;
    }
    void TearDown() override {
        if (savedDirs_) {
            ::setenv("XDG_DATA_DIRS", savedDirs_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_DIRS");
        }
        Assets::SetDataRoot(shippedRoot_);
        EngineTest::TearDown();
    }
    static std::unique_ptr<SdlBackend> OpenWindow() {
        WindowSettings settings;
        settings.width = 320;
        settings.height = 200;
        return SdlBackend::Create(settings);
    }

    fs::path shippedRoot_;
    std::optional<std::string> savedDirs_;
};

TEST_F(DamagedFontWindowTest, FallsBackToTheSystemFontOrRefusesWithOneError) {
    const std::string good = SystemFont();
    ASSERT_FALSE(good.empty());
    const fs::path own = DataDir().Path() / "fonts/DejaVuSans.ttf";
    const fs::path nowhere = DataDir().Path() / "no-fonts-here";
    for (const DamagedFont& font : DamagedFonts(good)) {
        SCOPED_TRACE(font.what);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the window opens.
        std::ofstream(own, std::ios::binary | std::ios::trunc) << font.bytes;
        Log::ClearCaptured();
        // The round before left the variable pointing at a missing folder, so the system's fonts
        // are made reachable again first.
        if (savedDirs_) {
            ::setenv("XDG_DATA_DIRS", savedDirs_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_DIRS");
        }
        {
            // The inner scope destroys this backend before the second attempt to open one.
            const auto backend = OpenWindow();
            ASSERT_TRUE(backend);
            backend->Frame(kFrame);
            EXPECT_TRUE(Log::Contains(LogLevel::Warning, own.string() + " cannot be used"));
            EXPECT_EQ(Log::Count(LogLevel::Error), 0);
        }
        // Cleared so that the count below covers the second attempt alone.
        Log::ClearCaptured();
        ::setenv("XDG_DATA_DIRS", nowhere.c_str(), 1);
        EXPECT_FALSE(OpenWindow());
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "No usable font 'DejaVuSans.ttf'"));
    }
}

}  // namespace
}  // namespace eng
