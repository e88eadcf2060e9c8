/*
 * Plays rounds of a championship on a scripted scene and checks grid slots, points, standings, pay
 * and titles. LoadRound loads the scene, whose builder makes a new HUD and race; the championship
 * manager outlives the load and its roundIndex picks the round. A test then hands ranks over with
 * Rank and scores them with UpdateChampionshipPositions or EndRace. Totals pass from the race to
 * the manager and, on the next load, back to the new cars. So roundIndex has to change after
 * scoring and before the load, and pointers to cars or records must be fetched again after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "game/championships/qel_championship_manager.h"
#include "game/championships/qel_championship_titles.h"
#include "game/race/qel_championship_results_panel.h"
#include "game/shell/player_data.h"
#include "game/shell/qel_scene_controller.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using Manager = QelChampionshipManager;

// A single-driver championship of eight AI cars "Driver 0" .. "Driver 7" (the eighth stays out)
// and the player, three rounds on the test scene "ChampTrack", whose race has sixteen spawn
// points and a name list the round must not draw from.
class ChampionshipRoundTest : public testing::RaceTest {
protected:
    // BuildRace and SlotOf must use the same count, or positions would be compared with another
    // grid.
    static constexpr int kGrid = 16;

    void SetUp() override {
        RaceTest::SetUp();
        eng::SceneManager::Register("MainMenu25", -1, [](eng::Scene&) {});
        // The builder runs on each load and captures the fixture, so settings such as player_ must
        // be filled in before the first LoadRound.
        eng::SceneManager::Register("ChampTrack", -1, [this](eng::Scene&) { BuildRace(); });
        eng::Assets::CreateData<eng::TextAsset>("RacerNames", "RacerNames", "Name A\nName B\n");
        player_ = &MakeCarTemplate("PlayerVehicles/Kit", "Player", "", "Kit");
        auto& track = eng::Assets::CreateData<QelTrackData>("Tracks/ChampTrack");
        track.scene = "ChampTrack";
        auto& data = eng::Assets::CreateData<QelChampionshipData>("Championships/Test");
        data.championshipName = "Rotorua Champs";
        // Eight AI entries plus the player would make nine; the round takes eight, so "Driver 7"
        // is the one left over.
        for (int i = 0; i < 8; ++i) {
            eng::Entity& car = MakeCarTemplate(fmt::format("AIVehicles/C{}", i), "Opponent", "",
                                               fmt::format("#{}", i));
            car.GetComponent<Statistics>()->racerDetails.racerName = fmt::format("Driver {}", i);
            car.AddComponent<testing::FakeAiDriver>();
            data.qelchampionshipRacers.emplace_back(&car, "", false);
        }
        for (const RaceType type : {RaceType::Circuit, RaceType::Elimination, RaceType::Circuit})
            data.qelchampionshipRounds.push_back({&track, type, 4});
        // Points by rank, counted from 1: rank 1 earns entry 0, which is 10, and rank 6 earns
        // entry 5, which is 3.
        data.championshipPoints = {10, 8, 6, 5, 4, 3, 2, 1};
        // Prize money by final place in the standings, again with place 1 at entry 0; place 3 pays
        // 3000.
        data.qelchampionshipRewards = {{9000, "", ""}, {5000, "", ""}, {3000, "", ""},
                                       {2000, "", ""}, {1000, "", ""}, {800, "", ""},
                                       {600, "", ""},  {400, "", ""}};
        data_ = &data;
        eng::Entity& carrier = eng::Entity::Create(Manager::kCarrierName);
        carrier.AddComponent<Manager>().qelchampionshipData = &data;
        // The same name as BuildRace gives the race; the tests look the player up by it.
        eng::PlayerPrefs::SetString("PlayerName", "Kim");
    }

    void BuildRace() {
        // The restart test runs just three frames after a restart, which leaves no time for a
        // fade.
        MakeHud([](RaceUI& ui) { ui.fadeOnExit = false; });
        MakeRace(
            [this](RaceManager& race) {
                race.playerCar = player_;
                race.playerName = "Kim";
            },
            kGrid);
    }

    // Which round this is comes from the manager's roundIndex at the time of the call. The two
    // frames let the new scene build and start before anything is read, and are few enough that
    // the cars still stand on their slots.
    void LoadRound() {
        ASSERT_TRUE(eng::SceneManager::LoadScene("ChampTrack"));
        RunFrames(2);
    }

    static Manager& Championship() { return *Manager::Current(); }
    // Valid once a round has been loaded. It is looked up on each call because a load replaces the
    // race.
    static RaceManager& Race() { return *RaceManager::instance; }
    // The live car of a driver.
    static Statistics* Car(const std::string& name) {
        // Searches the live components by name, so a test that renames a car hides it from later
        // lookups. Gives null for a driver who is not in the round.
        for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>()) {
            if (car->racerDetails.racerName == name) return car;
        }
        return nullptr;
    }
    // Searches the race's racerList, whose entries the scoring writes to, and not the scene. Gives
    // null when the name is not listed.
    static Statistics* Record(const std::string& name) {
        for (const auto& record : Race().racerList) {
            if (record->racerDetails.racerName == name) return record.Get();
        }
        return nullptr;
    }
    // Ranks the records in the order given, as the rank manager hands them over.
    static void Rank(const std::vector<std::string>& order) {
        // Ranks count from 1 and the vector from 0. This sets ranks alone; points and standings
        // change when the test scores the round.
        for (size_t i = 0; i < order.size(); ++i)
            Race().SetRankForChampionshipRacer(order[i], static_cast<int>(i) + 1);
    }
    // The order is that of championshipList, which scoring sorts, so call it after
    // UpdateChampionshipPositions.
    static std::vector<std::string> Standings() {
        std::vector<std::string> names;
        for (const auto& record : Race().championshipList)
            names.push_back(record->racerInformation.racerName);
        return names;
    }
    // The slot a car stands on, by the spawn points of the test grid.
    static int SlotOf(const Statistics& car) {
        // The result counts from 0, like the grid numbers of the championship racers. A car off
        // the grid gives -1, which no slot has.
        const std::vector<eng::Vec3> grid = GridPoints(kGrid);
        for (size_t i = 0; i < grid.size(); ++i) {
            if (eng::Vec3::Distance(grid[i], car.GetTransform().Position()) < 1e-3f)
                return static_cast<int>(i);
        }
        return -1;
    }

    eng::Handle<eng::Entity> player_;
    eng::Handle<QelChampionshipData> data_;
};

TEST_F(ChampionshipRoundTest, ARoundRacesTheWholeFieldAtItsSlotsWithTheTotalsSoFar) {
    LoadRound();
    EXPECT_EQ(Race()._raceType, RaceType::Circuit);
    EXPECT_EQ(Race().totalLaps, 4) << "the round's laps win over the hand-off";
    // Eight race, and the count is 7, while racerList below holds all eight.
    EXPECT_EQ(Race().totalRacers, 7) << "one fewer than the championship's racers";
    ASSERT_EQ(Race().racerList.size(), 8u);
    // The player is the last entry of the championship's list; the back() calls below rely on it.
    EXPECT_EQ(Championship().qelchampionshipRacers.back().name, "Kim");
    for (const QelChampionshipRacer& racer : Championship().qelchampionshipRacers) {
        SCOPED_TRACE(racer.name);
        Statistics* car = Car(racer.name);
        ASSERT_NE(car, nullptr) << "no name drawn from the list, the player keeps his record's";
        EXPECT_EQ(SlotOf(*car), racer.gridsRace1);
    }
    // The start rank is the grid number itself, with no 1 added.
    EXPECT_EQ(Race().playerStartRank, Championship().qelchampionshipRacers.back().gridsRace1);
    EXPECT_EQ(Car("Driver 7"), nullptr) << "the eighth data racer stays out";

    // Round 2, with the totals of round 1.
    Rank({"Driver 3", "Kim", "Driver 0", "Driver 1", "Driver 2", "Driver 4", "Driver 5",
          "Driver 6"});
    // This passes the totals to the manager, Driver 3 with 10 and Kim with 8. It must come before
    // the load, which replaces the race and its records.
    Race().UpdateChampionshipPositions();
    Championship().roundIndex = 1;
    // The same scene is loaded, but with roundIndex 1 the race takes the second round's type and
    // second set of grid numbers.
    LoadRound();
    EXPECT_EQ(Race()._raceType, RaceType::Elimination);
    for (const QelChampionshipRacer& racer : Championship().qelchampionshipRacers) {
        SCOPED_TRACE(racer.name);
        const Statistics* car = Car(racer.name);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(SlotOf(*car), racer.gridsRace2);
        EXPECT_EQ(car->championshipPoints, racer.points) << "totals carry over";
    }
    EXPECT_EQ(Car("Driver 3")->championshipPoints, 10);
    EXPECT_EQ(Car("Kim")->championshipPoints, 8);
}

TEST_F(ChampionshipRoundTest, TheRoundScoresByRankHandsTotalsOverAndOrdersTheStandings) {
    LoadRound();
    int raised = 0;
    RaceManager::OnRacePositionsChange().Subscribe([&raised] { ++raised; });
    // The earlier total is set both in the manager and on the record, as it would be after a load.
    // Rank 5 then adds 4, and both must show 9.
    Championship().SetPointsForRacer("Driver 4", 5);  // an earlier round's total
    Record("Driver 4")->championshipPoints = 5;
    // Rank 8 would earn 1 point; the knocked-out flag turns it into 0.
    Record("Driver 6")->knockedOut = true;
    Rank({"Driver 0", "Driver 1", "Driver 2", "Driver 3", "Driver 4", "Kim", "Driver 5",
          "Driver 6"});
    Race().UpdateChampionshipPositions();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Record("Driver 0")->championshipPoints, 10);
    EXPECT_EQ(Record("Driver 4")->championshipPoints, 9);
    EXPECT_EQ(Record("Driver 6")->championshipPoints, 0) << "a knocked-out car scores nothing";
    EXPECT_EQ(Record("Driver 6")->round1Points, 0);
    EXPECT_EQ(Championship().GetPointsForRacer("Driver 4"), 9);
    EXPECT_EQ(Championship().GetPointsForRacer("Kim"), 3);
    // The totals behind this order are 10, 9, 8, 6, 5, 3, 2 and 0: Driver 4 finished fifth but
    // stands second thanks to his earlier 5.
    EXPECT_EQ(Standings(), (std::vector<std::string>{"Driver 0", "Driver 4", "Driver 1", "Driver 2",
                                                     "Driver 3", "Kim", "Driver 5", "Driver 6"}));
    EXPECT_EQ(Car("Kim")->championshipPosition, 6) << "the player's car takes its place";
    EXPECT_EQ(Record("Driver 5")->championshipPosition, 7);

    // Round index 1: round 1 stays as it was and round 3 is put to 0; level on points, the
    // player is listed first and the others keep their order.
    Championship().roundIndex = 1;
    // A left-over value in a later round, to show that scoring round 2 clears it and keeps it out
    // of the total: 6 + 6 = 12, not 19.
    Record("Driver 2")->round3Points = 7;
    // Lifts the player to 11 so that his 2 points for rank 7 bring him to 13, level with Driver 1
    // (8 + 5) and Driver 3 (5 + 8).
    Record("Kim")->championshipPoints = 11;
    Rank({"Driver 5", "Driver 3", "Driver 2", "Driver 1", "Driver 0", "Driver 4", "Kim",
          "Driver 6"});
    Race().UpdateChampionshipPositions();
    EXPECT_EQ(Record("Driver 2")->round1Points, 6);
    EXPECT_EQ(Record("Driver 2")->round2Points, 6);
    EXPECT_EQ(Record("Driver 2")->round3Points, 0);
    EXPECT_EQ(Record("Driver 2")->championshipPoints, 12);
    // Driver 0 leads with 14. Kim comes first of the three on 13. Drivers 4, 2 and 5 all have 12
    // and stay in the order of the previous standings, not in that of their numbers or of this
    // round's ranks.
    EXPECT_EQ(Standings(),
              (std::vector<std::string>{"Driver 0", "Kim", "Driver 1", "Driver 3", "Driver 4",
                                        "Driver 2", "Driver 5", "Driver 6"}));
}

TEST_F(ChampionshipRoundTest, TheFinalRoundPaysAndAWinnerTakesHisTitle) {
    struct Case {
        const char* name;
        bool finalRound;
        int playerRank;  // 0: the player is no record of the standings
        int winnings;
        std::vector<std::string> keys;
    };
    // The keys are the full set expected in the preferences: a title key where the championship
    // has one, the common win counter for each win, and a further counter for "NZ Champs". Third
    // place is paid but wins no key; a round that is not the last gives neither.
    const Case cases[] = {
        {"NZ Champs", true, 1, 9000, {"NZChamps", "NZChampsWins", "ChampionshipWins"}},
        {"Global 248s", true, 1, 9000, {"Global248sChamps", "ChampionshipWins"}},
        {"Some Other Cup", true, 1, 9000, {"ChampionshipWins"}},
        {"Rotorua Champs", true, 3, 3000, {}},
        {"Rotorua Champs", false, 1, 0, {}},
        {"Rotorua Champs", true, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} rank {} final {}", c.name, c.playerRank, c.finalRound));
        // Titles and winnings are kept outside the scene, so those of the row before would
        // otherwise be counted again here.
        eng::PlayerPrefs::DeleteAll();
        PlayerData::ResetState();
        data_->championshipName = c.name;
        LoadRound();
        // The index moves after the load, so the race is still the first round's; index 2 marks
        // the last of three rounds when the race ends.
        if (c.finalRound) Championship().roundIndex = 2;
        std::vector<std::string> order = {"Driver 0", "Driver 1", "Driver 2", "Driver 3",
                                          "Driver 4", "Driver 5", "Driver 6"};
        // Rank 3 inserts at index 2, behind Driver 0 and Driver 1. With no earlier points, the
        // rank is also the place in the standings.
        if (c.playerRank > 0) order.insert(order.begin() + c.playerRank - 1, "Kim");
        if (c.playerRank == 0) Car("Kim")->racerDetails.racerName = "Someone";
        Rank(order);
        // The argument is 1 in each row, even where the player is third or missing: pay and titles
        // follow the standings and not this rank.
        Race().EndRace(1);
        EXPECT_EQ(PlayerData::winnings, c.winnings);
        // Goes through all titles, so a title given for the wrong championship fails as well as a
        // missing one.
        for (const auto& title : QelChampionshipTitles::kTitles)
            EXPECT_EQ(eng::PlayerPrefs::HasKey(title.key),
                      std::find(c.keys.begin(), c.keys.end(), title.key) != c.keys.end())
                << title.key;
        for (const char* counter : {"ChampionshipWins", "NZChampsWins"})
            EXPECT_EQ(eng::PlayerPrefs::HasKey(counter),
                      std::find(c.keys.begin(), c.keys.end(), counter) != c.keys.end())
                << counter;
        // The manager outlives the row. An empty racer list and index 0 make the next load begin a
        // new championship without these points.
        Championship().roundIndex = 0;
        Championship().qelchampionshipRacers.clear();
    }
}

TEST_F(ChampionshipRoundTest, TitleCountersCountEveryTitle) {
    // One counter starts at 2 and the other is absent, so the same win must give 3 and 1. The
    // counters are stored as floats.
    eng::PlayerPrefs::SetFloat("ChampionshipWins", 2);
    data_->championshipName = "NZ Champs";
    LoadRound();
    Championship().roundIndex = 2;
    Rank({"Kim", "Driver 0", "Driver 1", "Driver 2", "Driver 3", "Driver 4", "Driver 5",
          "Driver 6"});
    Race().EndRace(1);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("ChampionshipWins"), 3);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("NZChampsWins"), 1);
}

TEST_F(ChampionshipRoundTest, EveryRestartInARoundTakesItsPointsBackAndNoMore) {
    eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    LoadRound();
    // Kim wins each time, so his total is 10 for each round that counts.
    const std::vector<std::string> kimFirst = {"Kim",      "Driver 0", "Driver 1", "Driver 2",
                                               "Driver 3", "Driver 4", "Driver 5", "Driver 6"};
    Rank(kimFirst);
    Race().EndRace(1);
    ASSERT_EQ(Championship().GetPointsForRacer("Kim"), 10);
    // Advances roundIndex and loads the scene itself, where the other tests do both by hand.
    ASSERT_TRUE(Championship().LoadNextRound());
    RunFrames(3);
    ASSERT_EQ(Championship().roundIndex, 1);
    // The HUD's restart loads the scene itself, not through the loader; before this round's
    // race has handed anything over it takes nothing back.
    RaceUI::instance->Restart();
    RunFrames(3);
    EXPECT_EQ(Championship().GetPointsForRacer("Kim"), 10) << "round 1's total stays";
    EXPECT_EQ(Car("Kim")->championshipPoints, 10);

    Rank(kimFirst);
    Race().EndRace(1);
    // Round 2 is now handed over, 10 + 10, so from here a restart has something to take back.
    ASSERT_EQ(Championship().GetPointsForRacer("Kim"), 20);
    RaceUI::instance->Restart();
    // Checked before any frame runs: the points are taken back within the call to Restart, ahead
    // of the new scene. The cars show it after the load.
    EXPECT_EQ(Championship().GetPointsForRacer("Kim"), 10) << "the round never counts twice";
    RunFrames(3);
    EXPECT_EQ(Car("Kim")->championshipPoints, 10);
}

TEST_F(ChampionshipRoundTest, TheLeadersOfTheStandingsAreTheTopSix) {
    LoadRound();
    EXPECT_TRUE(Race().qeltop6Racers.empty()) << "nobody is placed before the first round";
    // The reverse of the drivers' numbers, so a list left in its original order fails. Driver 0
    // with 2 points and Kim with 1 fall outside the six.
    Rank({"Driver 6", "Driver 5", "Driver 4", "Driver 3", "Driver 2", "Driver 1", "Driver 0",
          "Kim"});
    Race().UpdateChampionshipPositions();
    Championship().roundIndex = 1;
    // The leaders are read after this load, from the totals of the round before.
    LoadRound();
    std::vector<std::string> leaders;
    for (const auto& car : Race().qeltop6Racers) {
        ASSERT_FALSE(car->IsTemplate()) << "the live cars";
        leaders.push_back(car->GetComponent<Statistics>()->racerDetails.racerName);
    }
    EXPECT_EQ(leaders, (std::vector<std::string>{"Driver 6", "Driver 5", "Driver 4", "Driver 3",
                                                 "Driver 2", "Driver 1"}));
    EXPECT_EQ(Race().qeltop6RacersNames.size(), 6u);
}

}  // namespace
}  // namespace Vrek
