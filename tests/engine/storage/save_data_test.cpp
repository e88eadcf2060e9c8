/*
 * Checks what SaveData gives back for saved values: the same value and type, the default with a
 * warning for a wrong type, and the default in silence for a missing key. Loads before Restart are
 * answered by the running store, and loads after it have to come from the file. The last two tests
 * treat the save as raw bytes, restoring it in another folder and refusing input that is not a
 * save.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/engine/storage/store_fixture.h"

namespace eng::storage_test {
namespace {

struct Racer {
    std::string name;
    int points = 0;
    float bestLap = 0;
    bool isPlayer = false;
    std::vector<int> grids;
    // Compares the float exactly, so a lap time that came back only nearly equal would fail the
    // round trip.
    bool operator==(const Racer&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Racer, name, points, bestLap, isPlayer, grids)

struct Team {
    std::string team;
    std::vector<Racer> teamsRacers;
    int totalTeamsPoints = 0;
    bool operator==(const Team&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Team, team, teamsRacers, totalTeamsPoints)

// Shares the field name "name" with Racer but not its type.
struct Badge {
    // Reading a Racer's text into this int makes the JSON library report a type error, which lets
    // a test load a record whose field name matches but whose type does not.
    int name = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Badge, name)

using SaveDataTest = StoreTest;

// The quotes in the name have to be escaped in JSON and restored on loading.
const Racer kRacer{"Kiri \"K\" Tane", 42, 61.25f, true, {3, 1, 2}};
const Team kTeam{"Rotorua", {kRacer, Racer{"Mo", 7, 0.1f, false, {}}}, 49};

// The types are spelled out because each value is loaded as exactly the type it was saved as. For
// example, int64_t{-1} << 53 is -9007199254740992, which does not fit an int, and the empty
// vector<int> has no element that could show its type.
auto Values() {
    return std::make_tuple(true, -123456, int64_t{-1} << 53, 0.1f, -1e300,
                           std::string("line\n\"quoted\" é 🏁"), std::vector<bool>{true, false},
                           std::vector<int>{}, std::vector<int64_t>{int64_t{1} << 40, -1},
                           std::vector<float>{0.5f, -0.0f}, std::vector<double>{1.0 / 3.0},
                           std::vector<std::string>{"a", "", "b"}, kRacer, kTeam,
                           std::vector<Team>{kTeam, Team{}});
}

// T is deduced from the expected value, so the load asks for the same type that the save was
// given.
template <class T>
void ExpectLoads(const std::string& key, const T& expected) {
    EXPECT_EQ(SaveData::Load<T>(key), expected) << key;
}

TEST_F(SaveDataTest, EveryTypeRoundTripsBeforeAndAfterRestart) {
    const auto values = Values();
    std::apply(
        [](const auto&... v) {
            // A fold over the comma operator runs from left to right, so the first value gets k0,
            // the second k1 and so on. The loading lambda counts the same way and must keep the
            // same order.
            int i = 0;
            (SaveData::Save(fmt::format("k{}", i++), v), ...);
        },
        values);
    for (const bool restarted : {false, true}) {
        if (restarted) Restart();
        std::apply(
            [](const auto&... v) {
                int i = 0;
                (ExpectLoads(fmt::format("k{}", i++), v), ...);
            },
            values);
    }
    // Equality alone would miss a failed load of the empty vector<int>, because the default is an
    // empty vector too. The warning count catches that.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(SaveDataTest, SpecialRealsRoundTripBitExact) {
    // JSON has no literal for NaN or the infinities, so these need a form of their own in the
    // file. denorm_min is too small for a float and becomes 0 in the cast, so f4 checks a plain
    // zero.
    const double reals[] = {
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -0.0, std::numeric_limits<double>::denorm_min()};
    for (size_t i = 0; i < std::size(reals); ++i) {
        SaveData::Save(fmt::format("d{}", i), reals[i]);
        SaveData::Save(fmt::format("f{}", i), static_cast<float>(reals[i]));
    }
    Restart();
    for (size_t i = 0; i < std::size(reals); ++i) {
        // Compares bits because NaN is unequal to itself and -0.0 equals 0.0, so == would fail the
        // first and miss a lost sign in the second.
        EXPECT_EQ(std::bit_cast<uint64_t>(SaveData::Load<double>(fmt::format("d{}", i))),
                  std::bit_cast<uint64_t>(reals[i]));
        EXPECT_EQ(std::bit_cast<uint32_t>(SaveData::Load<float>(fmt::format("f{}", i))),
                  std::bit_cast<uint32_t>(static_cast<float>(reals[i])));
    }
}

TEST_F(SaveDataTest, WrongTypeLoadsTheDefaultAndWarnsWithTheKey) {
    SaveData::Save("Currency", 100);
    SaveData::Save("ChampionshipInProgress", true);
    SaveData::Save("teamsGroup1", std::vector<Team>{kTeam});
    SaveData::Save("racer", kRacer);

    // Each default differs from the saved value, so getting it back proves that nothing was
    // converted. Currency holds the int 100: loading it as a float gives 5, not 100, and even the
    // wider int64_t gives its default 6.
    const std::vector<std::function<bool()>> wrong = {
        [] { return SaveData::Load("Currency", 5.0f) == 5.0f; },
        [] { return SaveData::Load("Currency", int64_t{6}) == 6; },
        [] { return SaveData::Load("Currency", true) == true; },
        [] { return SaveData::Load<std::string>("Currency", "d") == "d"; },
        [] { return SaveData::Load("ChampionshipInProgress", 1) == 1; },
        [] { return SaveData::Load("teamsGroup1", kTeam) == kTeam; },
        [] { return SaveData::Load("teamsGroup1", std::vector<int>{9}) == std::vector<int>{9}; },
        [] { return SaveData::Load("racer", std::vector<Racer>{}).empty(); },
        [] { return SaveData::Load("racer", Badge{4}).name == 4; },
    };
    for (size_t i = 0; i < wrong.size(); ++i) {
        Log::ClearCaptured();
        EXPECT_TRUE(wrong[i]()) << "case " << i;
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "case " << i;
    }
    // The log is cleared for each case, so this looks at the warning of the last one, the Badge
    // load.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"racer\""));

    Log::ClearCaptured();
    // A missing key gives the default passed in, or the type's zero value when none is passed.
    EXPECT_EQ(SaveData::Load("RaceWins", 3), 3);
    EXPECT_EQ(SaveData::Load<int>("RaceWins"), 0);
    EXPECT_FALSE(SaveData::Exists("RaceWins"));
    EXPECT_EQ(Log::Captured().size(), 0u) << "a missing key is not a warning";
}

// TryLoad tells a saved value from none: what Load would answer with the default is nullopt.
TEST_F(SaveDataTest, TryLoadGivesNothingWhereLoadGivesTheDefault) {
    SaveData::Save("Currency", 100);
    SaveData::Save("teamsGroup1", std::vector<Team>{kTeam});
    EXPECT_EQ(SaveData::TryLoad<int>("Currency"), 100);
    EXPECT_EQ(SaveData::TryLoad<std::vector<Team>>("teamsGroup1"), std::vector<Team>{kTeam});
    Log::ClearCaptured();
    EXPECT_EQ(SaveData::TryLoad<int>("RaceWins"), std::nullopt);
    EXPECT_EQ(Log::Captured().size(), 0u) << "a missing key is not a warning";
    EXPECT_EQ(SaveData::TryLoad<bool>("Currency"), std::nullopt);
    EXPECT_FALSE(SaveData::TryLoad<Team>("teamsGroup1").has_value());
    // The bool and the single Team each add one warning, as their keys hold an int and a list;
    // RaceWins adds none.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(SaveDataTest, RawBytesRestoreEverythingInAnotherDataFolder) {
    EXPECT_TRUE(SaveData::ReadAllBytes().empty());
    SaveData::Save("Currency", 250000);
    SaveData::Save("teamsGroup2", std::vector<Team>{kTeam});
    const std::vector<uint8_t> backup = SaveData::ReadAllBytes();
    EXPECT_EQ(backup, Bytes(Slurp(SaveData::FilePath())));

    testing::TempDir other;
    Paths::SetDataDir(other.Path());
    Restart();
    // Gives the second folder a save of its own for the restore to replace, so the 250000 below
    // can only come from the backup bytes.
    SaveData::Save("Currency", 5);
    ASSERT_TRUE(SaveData::WriteAllBytes(backup));

    EXPECT_EQ(SaveData::Load<int>("Currency"), 250000) << "the restore reloads at once";
    EXPECT_EQ(SaveData::ReadAllBytes(), backup) << "restored byte for byte";
    // The check before this could be met from memory; after the Restart the team has to come from
    // the restored file.
    Restart();
    EXPECT_EQ(SaveData::Load<std::vector<Team>>("teamsGroup2"), std::vector<Team>{kTeam});
}

TEST_F(SaveDataTest, WriteAllBytesRefusesWhatIsNotASaveAndKeepsTheGoodOne) {
    // Two saves leave 200 in the file and 100 in the backup. If a refused restore had replaced the
    // file, the backup would have moved on to 200 and the last check would fail.
    SaveData::Save("Currency", 100);
    SaveData::Save("Currency", 200);
    const std::string good = Slurp(SaveData::FilePath());
    // Creates prefs.json, which serves below as a complete file that belongs to the other store.
    PlayerPrefs::SetInt("Currency", 1);
    // The inputs range from no bytes at all to well-formed JSON. The third is the good save
    // without its last three bytes, as a copy that was cut short would be.
    const std::string bad[] = {
        "",
        "garbage \xff",
        good.substr(0, good.size() - 3),
        "[\"an\",\"array\"]",
        "{\"store\":\"save\",\"version\":1,\"values\":{}}",
        Slurp(dir_.Path() / "prefs.json"),
    };
    for (const std::string& bytes : bad) {
        // Clearing here makes every refused input log its own error naming the save file.
        Log::ClearCaptured();
        EXPECT_FALSE(SaveData::WriteAllBytes(Bytes(bytes))) << bytes;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "SaveData.dxq")) << bytes;
        EXPECT_EQ(Slurp(SaveData::FilePath()), good);
        EXPECT_EQ(SaveData::Load<int>("Currency"), 200);
    }
    Restart();
    EXPECT_EQ(SaveData::Load<int>("Currency"), 200);
    EXPECT_NE(Slurp(WithSuffix(SaveData::FilePath(), ".bak")).find("\"value\":100"),
              std::string::npos)
        << "the refused restores did not touch the backup either";
}

}  // namespace
}  // namespace eng::storage_test
