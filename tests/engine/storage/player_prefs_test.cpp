/*
 * Covers what the preferences do with typed numbers and with a failed write. Values go in under
 * one type and come back only through the getter of that type; another getter returns its default
 * without converting. A write that fails still changes the value in memory, and a later Save
 * brings the file up to date.
 */
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <limits>

#include <fmt/format.h>

#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

namespace fs = std::filesystem;

using PlayerPrefsTest = StoreTest;

// JSON has no number for infinity or NaN, and a text form can lose the sign of zero or the last
// bits, so these values test the stored form hardest.
const float kFloats[] = {0.1f,
                         -0.0f,
                         1e-45f,  // the smallest subnormal
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};

TEST_F(PlayerPrefsTest, NumbersRoundTripBitExactAcrossRestart) {
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    for (size_t i = 0; i < std::size(ints); ++i)
        PlayerPrefs::SetInt(fmt::format("i{}", i), ints[i]);
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        PlayerPrefs::SetFloat(fmt::format("f{}", i), kFloats[i]);
    }
    Restart();
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(fmt::format("i{}", i)), ints[i]);
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        // Compared as bits because NaN never equals itself, and -0.0 equals 0.0 even when the sign
        // was lost.
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(fmt::format("f{}", i))),
                  std::bit_cast<uint32_t>(kFloats[i]))
            << kFloats[i];
    }
}

TEST_F(PlayerPrefsTest, WrongTypeOrMissingKeyGivesTheDefault) {
    PlayerPrefs::SetInt("MusicOn", 1);
    PlayerPrefs::SetFloat("MasterVolume", 0.5f);
    // Text that looks like a number is still a string: reading it as an int below gives the
    // default 4, not 12.
    PlayerPrefs::SetString("PlayerName", "12");

    EXPECT_EQ(PlayerPrefs::GetFloat("MusicOn", 7.5f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetString("MusicOn", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("MasterVolume", 3), 3);
    EXPECT_EQ(PlayerPrefs::GetString("MasterVolume"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("PlayerName"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 9), 9);
    EXPECT_FALSE(PlayerPrefs::HasKey("Missing"));

    // Storing another type replaces the key's type.
    PlayerPrefs::SetFloat("MusicOn", 2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicOn"), 2.0f);
}

TEST_F(PlayerPrefsTest, FailedWriteIsLoggedKeptInMemoryAndRetriedBySave) {
    PlayerPrefs::SetInt("Laps", 3);
    const fs::path blocker = dir_.Path() / "prefs.json.tmp";
    // A folder at the temporary file's name makes the next write fail.
    fs::create_directory(blocker);

    PlayerPrefs::SetInt("Laps", 8);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "prefs.json"));
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 8) << "the running game keeps what it set";

    // The folder has to go before the retry, or Save would fail in the same way.
    fs::remove(blocker);
    PlayerPrefs::Save();
    // Drops the value in memory, so the 8 below must have reached the file.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 8);
}

}  // namespace
}  // namespace eng::storage_test
