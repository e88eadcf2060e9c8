/*
 * Runs the shipped menu file, and spoiled copies of it, through LoadMenuData and checks the
 * championships that come out. The fixture registers the race content while the data root is the
 * shipped folder, then moves the root to the test's own folder, where Load puts the JSON under
 * test. The unaltered file has to give complete championships whose names clash with neither save
 * keys nor other items. Each spoiled copy has to log its fault and leave the other championships
 * usable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/menus/championship_entries.h"
#include "content/menus/menu_data.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/core/scene.h"
#include "tests/content/temp_data_root.h"

namespace content {
namespace {

using nlohmann::json;

// The championship names the game knows an achievement and a ceremony venue for.
const std::set<std::string> kKnownNames{"Huntly Champs",
                                        "Palmerston North Champs",
                                        "North Island Champs",
                                        "Hawkes Bay Derby Champs",
                                        "Wellington Derby Champs",
                                        "Kihikihi Champs",
                                        "Paradise Valley Champs",
                                        "Top Of The South Derby Champs",
                                        "Gisborne Derby Champs",
                                        "Top Of The South Champs",
                                        "Hawkes Bay Champs",
                                        "Meeanee Derby Champs",
                                        "Huntly Derby Champs",
                                        "Paradise Valley Derby Champs",
                                        "Auckland Champs",
                                        "River & Sea Champs",
                                        "East Coast Derby Champs",
                                        "River & Sea Derby Champs",
                                        "NZ Derby Champs",
                                        "Meeanee Champs",
                                        "BOP Derby Champs",
                                        "Waikato Champs",
                                        "East Coast Champs",
                                        "Kihikihi Derby Champs",
                                        "Wanganui Champs",
                                        "Wellington Champs",
                                        "Wanganui Derby Champs",
                                        "South Island Derby Champs",
                                        "Gisborne Champs",
                                        "Bay of Plenty Champs",
                                        "South Island Champs",
                                        "Auckland Derby Champs",
                                        "NZ Teams Champs",
                                        "Palmerston North Derby Champs",
                                        "King Country Derby Champs",
                                        "Teams Nationals",
                                        "King Country Champs",
                                        "Teams Nationals Derby Champs",
                                        "North Island Derby Champs",
                                        "Waikato Derby Champs"};

// The race content from the shipped files, and the menu file from the test's own folder.
class ChampionshipContentTest : public testing::TempDataRootTest {
protected:
    // The order of the two root changes matters: the race content is registered under the shipped
    // root, while the menu is loaded under the temporary one.
    void SetUp() override {
        TempDataRootTest::SetUp();
        eng::Assets::SetDataRoot(ShippedDataRoot());
        RegisterRaceContent();
        std::ifstream in(ShippedDataRoot() / "menus/main_menu.json");
        // Parsing throws when the file is missing or malformed, so the test fails here and not
        // later on an empty menu. The result stays as JSON so that a test can copy it and change
        // single fields.
        shipped_ = json::parse(in);
        // The menu's track models read their track files.
        std::filesystem::copy(ShippedDataRoot() / "tracks", DataDir().Path() / "tracks");
        eng::Assets::SetDataRoot(DataDir().Path());
    }

    // Takes the JSON through a file, so the loader treats it as it would a shipped menu. If
    // nothing is loaded the test is marked failed but goes on with an empty MenuData, which is why
    // callers that index a list assert its size first.
    MenuData Load(const json& file) {
        Write("main_menu.json", file.dump());
        std::optional<MenuData> data = LoadMenuData("main_menu.json");
        EXPECT_TRUE(data.has_value());
        return data.value_or(MenuData{});
    }

    json shipped_;
};

TEST_F(ChampionshipContentTest, EveryShippedChampionshipCanBePlayed) {
    const MenuData menu = Load(shipped_);
    // The loader reports faults through the log, so an error entry fails the test even if it
    // concerns no championship.
    for (const auto& entry : eng::Log::Captured())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
    for (const bool derby : {false, true}) {
        SCOPED_TRACE(derby ? "derby" : "superstock");
        const auto& list = derby ? menu.derbyChampionships : menu.superstockChampionships;
        const auto& teams = derby ? menu.derbyTeams : menu.superstockTeams;
        // A wrong count ends the whole test, so a superstock failure here leaves the derby pass
        // unrun.
        ASSERT_EQ(list.size(), 15u);
        for (size_t i = 0; i < list.size(); ++i) {
            const Vrek::TeamsChampionshipData& c = *list[i];
            SCOPED_TRACE(c.championshipName);
            EXPECT_EQ(c.Problem(), "");
            EXPECT_TRUE(kKnownNames.count(c.championshipName));
            // Holds in both directions: a derby name must contain "Derby" and a superstock name
            // must not.
            EXPECT_EQ(c.championshipName.find("Derby") != std::string::npos, derby);
            // The size is settled before the loop below indexes this list by position, in the
            // order of the menu's teams.
            ASSERT_EQ(c.teamschampionshipTeams.size(), 16u);
            for (size_t t = 0; t < teams.size(); ++t)
                EXPECT_EQ(c.teamschampionshipTeams[t], teams[t].team) << "the class's teams";
            ASSERT_EQ(c.teamschampionshipRounds.size(), 3u);
            for (const auto& round : c.teamschampionshipRounds)
                EXPECT_TRUE(eng::SceneManager::IsRegistered(round.trackData->scene));
            // Compared as a whole vector, so the length and the order count as well as the values.
            EXPECT_EQ(c.championshipPoints, (std::vector<int>{100, 40, 25, 20, 10, 0, 0, 0}))
                << "real and simulated races share one scale";
            ASSERT_EQ(c.teamschampionshipRewards.size(), 2u);
            // The first reward unlocks the next championship of the class. At i = 0 that is the
            // name of entry 1; at i = 14 the test 15 < 15 fails and the reward must name nothing.
            const std::string next =
                i + 1 < list.size() ? list[i + 1]->championshipName : std::string();
            EXPECT_EQ(c.teamschampionshipRewards[0].trackUnlock, next);
            EXPECT_GT(c.teamschampionshipRewards[0].currency,
                      c.teamschampionshipRewards[1].currency);
            EXPECT_GT(c.teamschampionshipRewards[1].currency, 0);
        }
    }
}

// Every team, track and championship of the menu keeps its unlock flag under its name: none may be
// a key the game saves for itself, and no two may share one.
TEST_F(ChampionshipContentTest, NoItemNameIsAReservedKeyOrAnothersFlag) {
    // All names go into one vector because a clash between kinds, such as a track named like a
    // team, is as harmful as one within a kind: both would use the same flag.
    const MenuData menu = Load(shipped_);
    std::vector<std::string> names;
    for (const auto* teams : {&menu.superstockTeams, &menu.derbyTeams}) {
        for (const MenuTeamEntry& team : *teams)
            names.push_back(team.team->Name());
    }
    for (const MenuTrackEntry& track : menu.tracks)
        names.push_back(track.name);
    for (const auto* list : {&menu.superstockChampionships, &menu.derbyChampionships}) {
        for (const auto& championship : *list)
            names.push_back(championship->championshipName);
    }
    // Two classes of 16 teams give 32 and two of 15 championships give 30. Without this total, a
    // list that came out empty would pass the checks below unnoticed.
    EXPECT_EQ(names.size(), 32u + menu.tracks.size() + 30u);
    for (const std::string& name : names)
        EXPECT_FALSE(IsSaveKey(name)) << name;
    // adjacent_find compares neighbours only, so equal names have to be sorted next to each other
    // first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    // The opposite check: an IsSaveKey that returned false for everything would pass the loop
    // above.
    for (const char* reserved : {"Currency", "NumberTeamsUnlocked", "SSTrophy0", "DerbyTrophy14",
                                 "ChampionshipIndex", "numberTeamsChampsWins", "RaceWins"})
        EXPECT_TRUE(IsSaveKey(reserved)) << reserved;
    // The trophy prefix without a number is no key, so matching on the prefix alone would fail
    // here.
    EXPECT_FALSE(IsSaveKey("SSTrophy"));
}

TEST_F(ChampionshipContentTest, EachTrackSceneHasItsTrackData) {
    // One name serves three purposes: "Oval" is loaded as "Tracks/Oval" and must stand in both the
    // scene field and the unique id.
    for (const std::string scene :
         {"Oval", "OvalSunset", "OvalNight", "Speedway", "SpeedwaySunset", "SpeedwayNight"}) {
        const auto track = eng::Assets::Load<Vrek::QelTrackData>("Tracks/" + scene);
        // Ends the test at the first track that is not found, since the fields below are read
        // through this pointer.
        ASSERT_TRUE(track) << scene;
        EXPECT_EQ(track->scene, scene);
        EXPECT_EQ(track->uniqueID, scene);
        EXPECT_GT(track->trackLength, 100.0f);
        EXPECT_FALSE(track->trackName.empty());
    }
}

// A wrong field is logged with the championship's name and the field; the championship stays
// listed, so the saved positions keep their meaning, and cannot be started.
TEST_F(ChampionshipContentTest, AWrongFieldIsLoggedAndTheChampionshipCannotStart) {
    // A label for the failure trace, a change to the JSON of one championship, and a piece of the
    // message that change must produce.
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;  // of superstock championship 2
        const char* logged;
    };
    // The count cases each drop one entry: 16 teams become 15, 3 rounds become 2, 8 points become
    // 7 and 2 rewards become 1. The others keep the counts and spoil a value, remove a field or
    // take a name that is already in use.
    const Case cases[] = {
        {"fifteen teams", [](json& c) { c["teams"].erase(c["teams"].begin()); },
         "teams: 15 listed"},
        {"an unknown team", [](json& c) { c["teams"][4] = "Nobodies"; },
         "teams [4] 'Nobodies' is not a team of the class"},
        {"a derby team", [](json& c) { c["teams"][4] = "Bombers"; }, "'Bombers' is not a team"},
        {"a team twice", [](json& c) { c["teams"][4] = c["teams"][5]; }, "is listed twice"},
        {"a path for a team", [](json& c) { c["teams"][0] = "../Derby/Bombers"; },
         "is not a team of the class"},
        {"two rounds", [](json& c) { c["rounds"].erase(c["rounds"].begin()); }, "rounds: 2 listed"},
        {"an unknown scene", [](json& c) { c["rounds"][1] = "Moon"; },
         "rounds [1] must name a track scene"},
        {"seven points", [](json& c) { c["points"].erase(c["points"].begin()); },
         "points: 7 entries"},
        {"a fraction of a point", [](json& c) { c["points"][2] = 2.5; },
         "points [2] must be a whole"},
        {"one reward", [](json& c) { c["rewards"].erase(c["rewards"].begin()); },
         "rewards: 1 entries"},
        {"negative credits", [](json& c) { c["rewards"][1]["currency"] = -5; }, "currency"},
        {"no rounds", [](json& c) { c.erase("rounds"); }, "rounds is missing"},
        {"a save key for a name", [](json& c) { c["name"] = "Currency"; },
         "name 'Currency' is a key of the save file"},
        {"a trophy key for a name", [](json& c) { c["name"] = "SSTrophy3"; },
         "is a key of the save"},
        {"a team's name", [](json& c) { c["name"] = "Kings"; }, "is the name of a team"},
        {"another's name", [](json& c) { c["name"] = "Huntly Champs"; },
         "is used by another championship"},
        {"an unknown unlock", [](json& c) { c["rewards"][0]["trackUnlock"] = "Moon Champs"; },
         "'Moon Champs' is no championship of the class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so the damage of one does not carry over into the next.
        json file = shipped_;
        // A reference into the copy, so the changes made through it are part of what Load writes.
        json& list = file["superstockChampionships"];
        c.spoil(list[2]);
        // Championship 1 unlocks championship 2 by name. In the cases that rename entry 2, the old
        // name would leave entry 1 with an unknown unlock, and the check of the other entries
        // would fail for the wrong reason.
        list[1]["rewards"][0]["trackUnlock"] = list[2]["name"];  // a renamed one is still unlocked
        // Messages left from the previous case could otherwise satisfy the log checks below.
        eng::Log::ClearCaptured();
        const MenuData menu = Load(file);
        // The spoiled entry still counts, which is also why index 2 finds it on the next line.
        ASSERT_EQ(menu.superstockChampionships.size(), 15u);
        const auto& broken = *menu.superstockChampionships[2];
        EXPECT_NE(broken.Problem(), "");
        // Taken from the spoiled JSON, so the renaming cases look for the new name in the message.
        const std::string name = file["superstockChampionships"][2]["name"];
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "championship '" + name + "'"));
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.logged)) << broken.Problem();
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "it cannot be started"));
        for (size_t i = 0; i < 15; ++i) {
            const auto& other = *menu.superstockChampionships[i];
            // In the case that reuses "Huntly Champs", the entry that already had this name is
            // skipped, because the clash concerns both. The remaining ones must be free of
            // problems.
            if (i != 2 && other.championshipName != name) {
                EXPECT_EQ(other.Problem(), "") << i;
            }
        }
    }
}

}  // namespace
}  // namespace content
