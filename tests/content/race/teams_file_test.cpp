/*
 * Writes small JSON files into a temporary data root, registers them and checks which teams
 * survive and which error is logged. Team and Repeated build the text, and the fixture puts each
 * doubtful team behind a good one, so a fault in one entry can be told apart from the loss of the
 * whole list. The later tests take the same route with files that are unusable as a whole, with
 * the racer names file, and with a full track scene that has to load and keep running after a team
 * was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/race/race_templates.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/storage/durable_file.h"
#include "tests/content/temp_data_root.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// A team as the teams file spells it, with its four racers driving `car`.
std::string Team(const std::string& asset, const std::string& code,
                 const std::string& car = "Stock") {
    std::string racers;
    for (int i = 0; i < 4; ++i) {
        // The separator goes before every racer but the first, since JSON allows no trailing
        // comma. The drivers come out as D0 to D3.
        racers += (i ? ", " : "") + std::string(R"({"driver": "D)") + std::to_string(i) +
                  R"(", "car": ")" + car + R"("})";
    }
    return R"({"asset": ")" + asset + R"(", "name": "Team )" + asset + R"(", "code": ")" + code +
           R"(", "racers": [)" + racers + "]}";
}

// `count` copies of `item`, separated by commas.
std::string Repeated(const std::string& item, size_t count) {
    std::string list;
    // Repeated("0", 3) gives 0,0,0 and a count of 0 gives empty text, which still makes a valid
    // list between brackets.
    for (size_t i = 0; i < count; ++i)
        list += (i == 0 ? "" : ",") + item;
    return list;
}

// The raw string runs over a line break between a key and its value, which JSON accepts as white
// space.
const std::string kFourRacers = R"([{"driver": "A", "car": "Stock"}, {"driver": "B", "car":
    "Stock"}, {"driver": "C", "car": "Stock"}, {"driver": "D", "car": "Stock"}])";

class TeamsFileTest : public testing::TempDataRootTest {
protected:
    void SetUp() override {
        TempDataRootTest::SetUp();
        // Stock is the only car on file, so Team's default car resolves and any other name, such
        // as Hovercraft, does not.
        Write("cars.json", R"({"cars": [{"name": "Stock"}]})");
    }
    // Registers a file holding a good team, then `second` as the second superstock team.
    RegisteredTeams Register(const std::string& second) const {
        // `second` is pasted in unchecked, so it may be something other than an object, such as a
        // bare 5. The good team takes index 0, which is why the expected messages speak of
        // superstock[1].
        Write("teams.json", R"({"superstock": [)" + Team("Good", "G") + ", " + second + "]}");
        return RegisterTeams("teams.json", "cars.json");
    }
};

// `logged` is only a part of the expected message, so a case can leave out the file name or the
// start of the sentence.
struct BadTeam {
    std::string team;
    const char* logged;
};

// Each broken field leaves that one team out with one error naming the file and the field; the
// game never aborts on the file.
TEST_F(TeamsFileTest, EveryBrokenFieldLeavesItsTeamOut) {
    // Each entry breaks one thing only, because the loop accepts exactly one error. The duplicates
    // show it: Team("Good", "Y") shares just the asset with the first team, Team("Other", "G")
    // just the code.
    const std::vector<BadTeam> cases = {
        {"5", "superstock[1] must be an object"},
        {R"({"asset": 5, "name": "N", "code": "X", "racers": )" + kFourRacers + "}",
         "superstock[1].asset must be text"},
        {R"({"asset": null, "name": "N", "code": "X", "racers": )" + kFourRacers + "}",
         "superstock[1].asset must be text"},
        {R"({"asset": "../Up", "name": "N", "code": "X", "racers": )" + kFourRacers + "}",
         "superstock[1].asset must be one plain name"},
        {R"({"asset": "A", "name": [], "code": "X", "racers": )" + kFourRacers + "}",
         "superstock[1].name must be text"},
        {R"({"asset": "A", "name": "N", "code": 3, "racers": )" + kFourRacers + "}",
         "superstock[1].code must be text"},
        {R"({"asset": "A", "name": "N", "code": "", "racers": )" + kFourRacers + "}",
         "superstock[1].code must not be empty"},
        {R"({"asset": "A", "name": "N", "code": "X", "racers": "four"})",
         "superstock[1].racers must be a list"},
        {R"({"asset": "A", "name": "N", "code": "X"})", "superstock[1].racers is missing"},
        {R"({"asset": "A", "name": "N", "code": "X", "racers": [{"driver": "A", "car": "Stock"}]})",
         "superstock[1].racers must list 4 racers"},
        {R"({"asset": "A", "name": "N", "code": "X", "racers": [{"driver": 5, "car": "Stock"},
            {"driver": "B", "car": "Stock"}, {"driver": "C", "car": "Stock"},
            {"driver": "D", "car": "Stock"}]})",
         "superstock[1].racers[0].driver must be text"},
        {R"({"asset": "A", "name": "N", "code": "X", "racers": [{"driver": "A", "car": "Stock"},
            {"driver": "B", "car": []}, {"driver": "C", "car": "Stock"},
            {"driver": "D", "car": "Stock"}]})",
         "superstock[1].racers[1].car must be text"},
        {Team("Good", "Y"), "superstock[1].asset is used by another team"},
        {Team("Other", "G"), "superstock[1].code is used by another team"},
        {Team("Other", "Y", "Hovercraft"), "which the cars file lacks"},
    };
    for (const BadTeam& c : cases) {
        SCOPED_TRACE(c.logged);
        // Every round registers Good again and counts errors from zero, so nothing of the round
        // before may linger. The data root is set after the reset and before Register reads from
        // it.
        eng::testing::ResetEngineForTest(DataDir());
        eng::Assets::SetDataRoot(DataDir().Path());
        const RegisteredTeams teams = Register(c.team);
        // An assertion that stops the test, as the next lines index the first team.
        ASSERT_EQ(teams.superstock.size(), 1u);
        EXPECT_EQ(teams.superstock[0]->Name(), "Good");
        EXPECT_EQ(teams.superstock[0]->teamschampionshipRacers.size(), 4u);
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.logged));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1) << "one clear error";
    }
}

TEST_F(TeamsFileTest, AnUnusableFileGivesNoTeams) {
    // The size cases sit one past their limits: 257 teams against 256, and 100001 values against
    // 100000. The 257 teams are all duplicates, yet one error is expected, so the length has to be
    // refused before the teams are looked at one by one. The derby list is also longer than 256,
    // but the count of values in the file is what gets reported.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"[1]", "teams.json: the file does not hold a JSON object"},
        {R"({"superstock": 5})", "teams.json: superstock must be a list"},
        {"{", "teams.json: it is not valid JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "nests deeper than"},
        {R"({"superstock": [)" + Repeated(Team("Same", "S"), 257) + "]}",
         "teams.json: superstock must list at most 256 entries, not 257"},
        {R"({"derby": [)" + Repeated("0", 100001) + "]}",
         "teams.json: it holds more than 100000 values"},
    };
    for (const auto& [text, logged] : cases) {
        SCOPED_TRACE(logged);
        eng::Log::ClearCaptured();
        Write("teams.json", text);
        const RegisteredTeams teams = RegisterTeams("teams.json", "cars.json");
        EXPECT_TRUE(teams.superstock.empty() && teams.derby.empty());
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, logged));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    }
}

TEST_F(TeamsFileTest, NamesFileThatIsNoFileIsReported) {
    // A directory exists under the name but cannot be read as a names file, a different failure
    // from the absent path tried below.
    fs::create_directory(DataDir().Path() / "names");
    RegisterRacerNames("names");
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Racer names file names: "));
    EXPECT_FALSE(eng::Assets::HasData(kRacerNamesAsset));
    RegisterRacerNames("absent.txt");
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "absent.txt: not found"));
}

// The shipped data with two teams under one asset name: the second is refused, so no scene
// meets a dead team.
TEST_F(TeamsFileTest, ATrackSceneRacesDespiteADuplicateTeam) {
    const fs::path& shipped = ShippedDataRoot();
    for (const char* file :
         {"cars/cars.json", "tracks/oval.json", "tracks/speedway.json", "names/RacerNames.txt"}) {
        // copy_file does not create missing folders. create_directories accepts one that is
        // already there, as happens for the second file under tracks.
        fs::create_directories((DataDir().Path() / file).parent_path());
        fs::copy_file(shipped / file, DataDir().Path() / file);
    }
    fs::create_directory(DataDir().Path() / "teams");
    // The twins differ in code, so the asset name is their only clash. They drive Superstock
    // because the race content reads the copied cars/cars.json, not the fixture's own cars.json
    // with its single Stock.
    Write("teams/teams.json", R"({"superstock": [)" + Team("Twins", "A", "Superstock") + ", " +
                                  Team("Twins", "B", "Superstock") + ", " +
                                  Team("Third", "C", "Superstock") + "]}");
    RegisterRaceContent();
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "asset is used by another team"));
    ASSERT_TRUE(eng::SceneManager::LoadScene("Oval"));
    // Loading alone proves little: the frames let the scene's objects start and update with the
    // teams that are left.
    RunFrames(30);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Oval");
}

}  // namespace
}  // namespace content
