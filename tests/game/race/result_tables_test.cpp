/*
 * Checks what the race's tables and pages show: the formatting of times and gaps, the binding of
 * table cells, the texts the result, standings and grid tables write, and the order in which the
 * post-race pages follow each other. The table tests build rows of marked cells, bind them with
 * Setup and read the texts back. Driver records and live cars are separate objects there, and a
 * test has to write a value into the one its table reads. The page tests load a scene whose
 * builder makes the HUD and the race, so whatever the builder reads must be set before the load.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/championships/qel_championship_manager.h"
#include "game/race/qel_championship_results_panel.h"
#include "game/race/qel_grid_panel.h"
#include "game/race/qel_helper.h"
#include "game/race/qel_post_race_panel.h"
#include "game/race/qel_race_results_panel.h"
#include "game/race/qel_race_rewards_panel.h"
#include "game/race/race_entry_element.h"
#include "game/shell/qel_scene_controller.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using Column = UIRaceEntryElement;

TEST(QelHelperTest, TimesShowTheirOwnComponentsRoundedToTheMillisecond) {
    struct Case {
        float seconds;
        int format;  // -1: the one-argument formatter
        const char* text;
    };
    // Rounding to whole milliseconds comes before the split into units. So 83.4567 becomes 83457
    // ms and then 1 min, 23 s and 457 ms, while 59.9996 becomes 60000 ms and carries into the
    // minute. Units a format has no field for are dropped: format 3 shows 23.457 without the
    // minute, and format 0 shows 3725.5 as 01:02:05 without the half second. Negative and
    // not-a-number input reads as zero.
    const Case cases[] = {
        {83.4567f, -1, "01:23.457"}, {83.4567f, 0, "00:01:23"},
        {83.4567f, 1, "01:23:457"},  {83.4567f, 2, "01:23"},
        {83.4567f, 3, "23.457"},     {83.4567f, 9, "01:23:457"},   // outside the enumeration
        {3725.5f, -1, "02:05.500"},                                // hours dropped, not carried
        {3725.5f, 0, "01:02:05"},    {59.9996f, -1, "01:00.000"},  // rounded up to the next minute
        {0.0005f, 3, "0.001"},                                     // halves away from zero
        {90000.25f, 0, "01:00:00"},                                // a day dropped
        {-4, -1, "00:00.000"},       {std::numeric_limits<float>::quiet_NaN(), 3, "0.000"},
    };
    for (const Case& c : cases) {
        const std::string text =
            c.format < 0 ? QelHelper::FormatTime(c.seconds)
                         : QelHelper::FormatTime(c.seconds, static_cast<TimeFormat>(c.format));
        EXPECT_EQ(text, c.text) << c.seconds << " format " << c.format;
    }
    // Gaps have no hour field, so their minutes run on past 59: 3725.5 s is 62 * 60 + 5.5 and
    // shows 62:05.500, where FormatTime gives 02:05.500. Below a minute the minute part is left
    // out, and the rounded value decides that, so 59.9996 already shows 1:00.000. A negative gap
    // is held at zero.
    for (const auto& [gap, text] :
         std::vector<std::pair<float, const char*>>{{0, "+ 0.000"},
                                                    {12.3456f, "+ 12.346"},
                                                    {59.9996f, "+ 1:00.000"},
                                                    {75.25f, "+ 1:15.250"},
                                                    {3725.5f, "+ 62:05.500"},
                                                    {-2, "+ 0.000"}})
        EXPECT_EQ(QelRaceResultsPanel::GapText(gap), text) << gap;
}

// Tables of rows laid out by hand, as a scene authors them.
class ResultTablesTest : public testing::RaceTest {
protected:
    // A cell of `row` with a marker of `kind`, a text (or for Nationality an image).
    static eng::Entity& Cell(eng::Entity& row, int kind, const std::string& name = "Cell") {
        eng::Entity& cell = eng::Entity::Create(name, row.GetTransform());
        // The kind comes in as a plain int so that a test can also ask for numbers that are not
        // meant as a column.
        if (kind == static_cast<int>(Column::Nationality)) {
            cell.AddComponent<eng::Image>();
        } else {
            // Binding empties a cell, so one that still reads "authored" was not bound.
            cell.AddComponent<eng::Text>("authored");
        }
        cell.AddComponent<RaceEntryElement>().entryElement = static_cast<Column>(kind);
        return cell;
    }

    // A table of `rows` rows with the given columns, on an inactive page like the HUD's.
    template <class Table>
    static Table& MakeTable(int rows, const std::vector<Column>& columns) {
        eng::Entity& page = eng::Entity::Create("Page");
        page.SetActive(false);
        Table& table = page.AddComponent<Table>();
        for (int r = 0; r < rows; ++r) {
            eng::Entity& row = eng::Entity::Create(fmt::format("Row{}", r), page.GetTransform());
            for (const Column kind : columns)
                Cell(row, static_cast<int>(kind));
            table.Entries.emplace_back(&row);
        }
        // Called by hand and only after the rows are in Entries, since that list is what gets
        // bound.
        table.Setup();
        return table;
    }

    // A column without a cell reads "<unbound>", which keeps it apart from a bound cell whose text
    // is empty.
    static std::string TextOf(const EntryInfo::TextRef& cell) {
        return cell ? cell->GetText() : "<unbound>";
    }
};

TEST_F(ResultTablesTest, ARowBindsItsActiveMarkersOnceWhateverTheirKind) {
    eng::Entity& page = eng::Entity::Create("Page");
    page.SetActive(false);  // bound before it ever shows
    RaceEntry& table = page.AddComponent<RaceEntry>();
    eng::Entity& row = eng::Entity::Create("Row", page.GetTransform());
    Cell(row, static_cast<int>(Column::Name), "First name");
    eng::Entity& later = Cell(row, static_cast<int>(Column::Name), "Second name");
    Cell(row, static_cast<int>(Column::Vehicle)).SetActive(false);
    eng::Entity& group = eng::Entity::Create("Group", row.GetTransform());
    Cell(group, static_cast<int>(Column::Points));  // deeper down
    // The Gap cell below is active itself and is skipped because of this parent. The page above
    // the row is inactive too, yet the row's other cells bind, so an inactive page must not count
    // when a marker's activity is judged.
    eng::Entity& hidden = eng::Entity::Create("Hidden", row.GetTransform());
    hidden.SetActive(false);
    Cell(hidden, static_cast<int>(Column::Gap));
    eng::Entity& flag = Cell(row, static_cast<int>(Column::Nationality));
    eng::Entity& speed = Cell(row, static_cast<int>(Column::TotalSpeed));
    // Two markers given by raw number. They must not disturb the cells bound before them.
    Cell(row, 15);
    Cell(row, -1);
    // The second entry is an empty handle. It still takes a place in raceEntry, so an index means
    // the same row in both lists.
    table.Entries = {&row, {}};
    table.Setup();
    // The second call must replace the first one's result: appending would give 4 entries instead
    // of 2.
    table.Setup();
    ASSERT_EQ(table.raceEntry.size(), 2u) << "a second set-up starts afresh";
    const EntryInfo& info = table.raceEntry[0];
    EXPECT_EQ(info.name.Get(), later.GetComponent<eng::Text>()) << "the later marker wins";
    EXPECT_EQ(info.name->GetText(), "") << "emptied at binding";
    EXPECT_FALSE(info.vehicle) << "an inactive marker is skipped";
    EXPECT_FALSE(info.gap) << "and so is one under an inactive object";
    EXPECT_TRUE(info.totalPoints);
    EXPECT_EQ(info.nationality.Get(), flag.GetComponent<eng::Image>());
    EXPECT_FALSE(flag.GetComponent<eng::Image>()->IsEnabled()) << "its image disabled";
    EXPECT_EQ(info.speedtrapSpeed.Get(), speed.GetComponent<eng::Text>());
    EXPECT_FALSE(info.totalSpeed) << "TotalSpeed binds the speed-trap cell";
    EXPECT_FALSE(info.totalDistance);
    EXPECT_FALSE(table.raceEntry[1].name) << "an empty row object binds nothing";
}

// A championship of four racers whose records (car templates, as the race keeps them) and live
// cars are made by hand.
class ChampionshipTablesTest : public ResultTablesTest {
protected:
    void SetUp() override {
        ResultTablesTest::SetUp();
        MakeRace();
        // Five empty rounds: the number of rounds is what these tests read, as the 5 in "2/5".
        auto& data = eng::Assets::CreateData<QelChampionshipData>("Championships/Test");
        for (int r = 0; r < 5; ++r)
            data.qelchampionshipRounds.push_back({});
        eng::Entity& carrier = eng::Entity::Create(QelChampionshipManager::kCarrierName);
        QelChampionshipManager& championship = carrier.AddComponent<QelChampionshipManager>();
        championship.qelchampionshipData = &data;
        // Counted from 0, so this is the second round.
        championship.roundIndex = 1;
        RunFrames(1);  // the race has started: its lists are its own from here on
    }

    // A driver's record and, unless `live` is false, his car on the track.
    Statistics& Racer(const std::string& name, int rank, bool live = true) {
        eng::Entity& car = MakeCarTemplate("Cars/" + name, "Opponent", "", name + " car");
        Statistics& record = *car.GetComponent<Statistics>();
        record.racerDetails.racerName = name;
        record.racerInformation = {name, name + " car"};
        record.rank = rank;
        // Both lists refer to the same record, so a rank or points written through the returned
        // reference show up whichever list a table goes through.
        RaceManager::instance->racerList.emplace_back(&record);
        RaceManager::instance->championshipList.emplace_back(&record);
        if (live) MakeCar(name);
        return record;
    }
    // Finds a car by its driver's name. Times and finish flags for the race result are set on this
    // object, not on the record Racer returns. An unknown name throws, so a misspelt one ends the
    // test instead of giving a null to write through.
    static Statistics& Live(const std::string& name) {
        for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>()) {
            if (car->racerDetails.racerName == name) return *car;
        }
        throw std::runtime_error("no car " + name);
    }
};

TEST_F(ChampionshipTablesTest, TheRaceResultFollowsTheLiveCarsByRankWithGapsToTheWinner) {
    // Added out of rank order, so a table that merely kept the order of the list would put Cara
    // first.
    Racer("Cara", 3);
    Racer("Ari", 1);
    Racer("Bo", 2);
    Racer("Dee", 4);
    Racer("Eve", 5);
    Live("Ari").finishedRace = true;
    Live("Ari").totalTimeCounter = 120.5f;
    Live("Ari").bestLapCounter = 29.75f;
    Live("Bo").finishedRace = true;
    Live("Bo").totalTimeCounter = 195.75f;  // 75.25 s behind
    Live("Bo").bestLapCounter = 31.5f;
    Live("Cara").bestLapCounter = 33;  // still racing
    Live("Dee").finishedRace = true;
    Live("Dee").knockedOut = true;  // knocked out once home
    // Less than Bo's 195.75, and still Dee stays fourth: the rows go by rank, not by time. The
    // knock-out also outweighs the finish, so this time is replaced by DNF.
    Live("Dee").totalTimeCounter = 140;
    auto& table =
        MakeTable<QelRaceResultsPanel>(4, {Column::Position, Column::Name, Column::Vehicle,
                                           Column::BestLap, Column::TotalTime, Column::Gap});
    table.UpdateRaceResults();
    std::vector<std::string> rows;
    for (const EntryInfo& row : table.raceEntry) {
        rows.push_back(fmt::format("{}|{}|{}|{}|{}|{}", TextOf(row.position), TextOf(row.name),
                                   TextOf(row.vehicle), TextOf(row.bestLap), TextOf(row.totalTime),
                                   TextOf(row.gap)));
    }
    // Bo's gap is 195.75 - 120.5 = 75.25 s, shown as 1:15.250. Cara has a best lap but no finish,
    // so her total and gap are placeholders. Dee has no best lap, and a counter left at zero shows
    // as dashes, not as 00:00.000.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1|Ari|Ari car|00:29.750|02:00.500|+ 0.000",
                        "2|Bo|Bo car|00:31.500|03:15.750|+ 1:15.250",
                        "3|Cara|Cara car|00:33.000|--:--.---|--:--:---",
                        "4|Dee|Dee car|--:--.---|DNF|--:--:---",
                    }))
        << "five cars, four rows: Eve is not shown";
}

TEST_F(ChampionshipTablesTest, TheStandingsAndTheGridShowTheChampionship) {
    Statistics& ari = Racer("Ari", 1);
    // The standings take place and points from the record, so nothing is written to the live car
    // here.
    ari.championshipPosition = 1;
    ari.championshipPoints = 18;
    ari.round1Points = 10;
    ari.round2Points = 8;
    auto& standings = MakeTable<QelChampionshipResultsPanel>(
        2, {Column::Position, Column::Name, Column::Vehicle, Column::Points, Column::PointsRound1,
            Column::PointsRound2, Column::PointsRound3});
    // Assigned before the page is activated, because the round text is already there after the
    // first frame it shows.
    standings.championshipRound = &eng::Entity::Create("Round").AddComponent<eng::Text>();
    standings.GetEntity().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(QelChampionshipResultsPanel::instance.Get(), &standings);
    // roundIndex 1 is shown counted from 1, out of the five rounds of the data.
    EXPECT_EQ(standings.championshipRound->GetText(), "2/5");
    standings.UpdateChampionshipResults();
    const EntryInfo& top = standings.raceEntry[0];
    // The cells joined without separators: place 1, Ari, 18 points in all, then 10, 8 and 0 for
    // the three rounds. The third round has no points yet and shows 0, not an empty text.
    EXPECT_EQ(TextOf(top.position) + TextOf(top.name) + TextOf(top.totalPoints) +
                  TextOf(top.pointsRound1) + TextOf(top.pointsRound2) + TextOf(top.pointsRound3),
              "1Ari181080");
    EXPECT_EQ(TextOf(standings.raceEntry[1].name), "") << "no second driver: the row stays empty";

    QelChampionshipManager& championship = *QelChampionshipManager::Current();
    championship.qelchampionshipRacers.emplace_back(&ari.GetEntity(), "Ari", false);
    // Grid slots are stored from 0 and shown from 1, so 13 appears as 14. The other two rounds
    // keep their initial slot and appear as 1.
    championship.qelchampionshipRacers.back().gridsRace2 = 13;
    auto& grid = MakeTable<QelGridPanel>(3, {Column::Name, Column::Vehicle, Column::GridsRound1,
                                             Column::GridsRound2, Column::GridsRound3});
    // Unlike the standings, the grid gets no update call here: activating the page and running a
    // frame must fill it.
    grid.GetEntity().SetActive(true);
    RunFrames(1);
    const EntryInfo& row = grid.raceEntry[0];
    EXPECT_EQ(TextOf(row.name) + "|" + TextOf(row.vehicle) + "|" + TextOf(row.gridsRound1) + "|" +
                  TextOf(row.gridsRound2) + "|" + TextOf(row.gridsRound3),
              "Ari|Ari car|1|14|1")
        << "slots counted from 1";
}

// The post-race pages in a race scene of their own with a scene loader.
class PostRacePagesTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        // The menu scene builds nothing; its name alone shows that the menu was reached.
        eng::SceneManager::Register("MainMenu25", -1, [](eng::Scene&) {});
        // Both rounds share one builder, which runs on each load and reads rewardsPage_ then, not
        // at registration.
        for (const char* scene : {"Round1", "Round2"})
            eng::SceneManager::Register(scene, -1, [this](eng::Scene&) { BuildRace(); });
        // Created before a round is loaded, and expected to be still there afterwards to carry out
        // the change to the next scene.
        eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    }

    void BuildRace() {
        MakeHud([this](RaceUI& ui) {
            ui.displayRewardsPanel = rewardsPage_;
            eng::Entity& panel = eng::Entity::Create("PostRace", ui.GetTransform());
            panel.SetActive(false);
            auto& post = panel.AddComponent<QelPostRacePanel>();
            // Makes a page directly under the post-race panel.
            const auto page = [&panel](const char* name) -> eng::Entity& {
                return eng::Entity::Create(name, panel.GetTransform());
            };
            page("RaceResults").AddComponent<QelRaceResultsPanel>();
            page("Standings").AddComponent<QelChampionshipResultsPanel>();
            eng::Entity& rewards = page("Rewards");
            // The rewards page starts hidden, while the results and standings pages start active,
            // so the panel itself has to hide the standings when it opens.
            rewards.SetActive(false);
            auto& texts = rewards.AddComponent<QelRaceRewardsPanel>();
            texts.rewardTitle =
                &eng::Entity::Create("Title", rewards.GetTransform()).AddComponent<eng::Text>();
            texts.rewardTitleString = "THE END";
            // Goes over the addresses of the four handles, so the assignment fills the panel's own
            // members and each gets a separate button.
            for (auto* button : {&post.continueButton, &post.watchReplayButton,
                                 &post.restartRaceButton, &post.exitButton}) {
                *button = &eng::Entity::Create("Button", panel.GetTransform())
                               .AddComponent<eng::Button>();
            }
            ui.championshipResultsPanel = &panel;
        });
        // No ReplayManager is added to this race, and in each expected state the replay button
        // stays hidden.
        MakeRace();
    }

    // Has to run before Complete, so that the championship is in place when the round's scene is
    // built.
    void Championship(int rounds, int roundIndex) {
        // The number keeps the asset names of the cases apart: 3 rounds at index 1 give T31, 3 at
        // index 2 give T32, and 2 at index 1 give T21.
        auto& data = eng::Assets::CreateData<QelChampionshipData>(
            fmt::format("Championships/T{}", rounds * 10 + roundIndex));
        auto& track = eng::Assets::CreateData<QelTrackData>(
            fmt::format("Tracks/T{}", rounds * 10 + roundIndex));
        // The tests start in Round1, so arriving in Round2 can only come from moving on to the
        // next round.
        track.scene = "Round2";
        for (int r = 0; r < rounds; ++r)
            data.qelchampionshipRounds.push_back({&track});
        eng::Entity& carrier = eng::Entity::Create(QelChampionshipManager::kCarrierName);
        auto& manager = carrier.AddComponent<QelChampionshipManager>();
        manager.qelchampionshipData = &data;
        manager.roundIndex = roundIndex;
    }

    // Shows the race-complete panel of a race in "Round1".
    QelPostRacePanel& Complete() {
        EXPECT_TRUE(eng::SceneManager::LoadScene("Round1"));
        // The scene needs to be built before RaceUI::instance is read, since its builder makes the
        // HUD.
        RunFrames(2);
        QelPostRacePanel& post =
            *RaceUI::instance->championshipResultsPanel->GetComponent<QelPostRacePanel>();
        post.GetEntity().SetActive(true);
        // Lets the panel start up, so its first page and its buttons are settled when the caller
        // looks. The returned reference is good only until the next scene change.
        RunFrames(1);
        return post;
    }

    // Which page and controls show.
    static std::string State(const QelPostRacePanel& post) {
        // Reads the object's own active flag and not that of its parents. A missing page or button
        // counts as hidden.
        const auto shown = [](const auto& handle) {
            return handle && handle->GetEntity().ActiveSelf() ? "1" : "0";
        };
        return fmt::format("{} pages {}{}{} restart {} exit {} replay {}", post.currentPanel,
                           shown(post.raceResultsPanel), shown(post.championshipResultsPanel),
                           shown(post.raceRewardsPanel), shown(post.restartRaceButton),
                           shown(post.exitButton), shown(post.watchReplayButton));
    }
    static std::string Scene() { return " scene " + eng::SceneManager::ActiveSceneName(); }

    // Whether the next scene built gets a rewards page. Set it before Complete, as a scene already
    // loaded does not change with it.
    bool rewardsPage_ = false;
};

TEST_F(PostRacePagesTest, ContinueStepsThroughThePagesToTheNextRoundOrTheMenu) {
    struct Case {
        const char* what;
        int rounds;  // 0: no championship
        int roundIndex;
        bool rewardsPage;
        std::vector<std::string> states;  // at the start and after each Continue
    };
    // With 3 rounds and index 1, the first Continue opens the standings and the second loads
    // Round2, skipping the rewards page although it is switched on; at index 2 the same press
    // opens the rewards and a third one leads to the menu. Restart is offered on the results page
    // outside a championship, Exit on the results and standings pages within one. The last entry
    // of each list pairs the page left behind with the scene reached.
    const Case cases[] = {
        {"outside a championship, no rewards page",
         0,
         0,
         false,
         {"RaceResults pages 100 restart 1 exit 0 replay 0 scene Round1",
          "RaceResults pages 100 restart 1 exit 0 replay 0 scene MainMenu25"}},
        {"outside a championship, with the rewards page",
         0,
         0,
         true,
         {"RaceResults pages 100 restart 1 exit 0 replay 0 scene Round1",
          "RaceRewards pages 001 restart 0 exit 0 replay 0 scene Round1",
          "RaceRewards pages 001 restart 0 exit 0 replay 0 scene MainMenu25"}},
        {"a round before the last",
         3,
         1,
         true,
         {"RaceResults pages 100 restart 0 exit 1 replay 0 scene Round1",
          "ChampionshipResults pages 010 restart 0 exit 1 replay 0 scene Round1",
          "ChampionshipResults pages 010 restart 0 exit 1 replay 0 scene Round2"}},
        {"the last round",
         3,
         2,
         true,
         {"RaceResults pages 100 restart 0 exit 1 replay 0 scene Round1",
          "ChampionshipResults pages 010 restart 0 exit 1 replay 0 scene Round1",
          "RaceRewards pages 001 restart 0 exit 0 replay 0 scene Round1",
          "RaceRewards pages 001 restart 0 exit 0 replay 0 scene MainMenu25"}},
        {"the last round, no rewards page",
         2,
         1,
         false,
         {"RaceResults pages 100 restart 0 exit 1 replay 0 scene Round1",
          "ChampionshipResults pages 010 restart 0 exit 1 replay 0 scene Round1",
          "ChampionshipResults pages 010 restart 0 exit 1 replay 0 scene MainMenu25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rewardsPage_ = c.rewardsPage;
        if (c.rounds > 0) Championship(c.rounds, c.roundIndex);
        QelPostRacePanel& post = Complete();
        // Taken before the first press, so the check after the loop compares with the untouched
        // index.
        const int roundBefore = c.rounds > 0 ? QelChampionshipManager::Current()->roundIndex : 0;
        std::vector<std::string> states = {State(post) + Scene()};
        for (size_t step = 1; step < c.states.size(); ++step) {
            // Goes through the button's click event, so the link from the button to the panel is
            // tested as well.
            post.continueButton->OnClick().Invoke();
            // Read before the frames run, because the scene change destroys the panel; the scene
            // name is added afterwards, once the change is done.
            const std::string state = State(post);
            // A press once the scene change has begun changes nothing; the panel goes with it.
            const bool leaving = post.Leaving();
            if (leaving) post.Continue();
            RunFrames(3);
            states.push_back(state + Scene());
            // The panel is gone here and must not be pressed again. If it leaves too early, the
            // list is short and the comparison below fails.
            if (leaving) break;
        }
        EXPECT_EQ(states, c.states);
        // Index 1 of 3 has to become 2. The extra Continue while leaving would make it 3 if each
        // press counted.
        if (c.rounds > 0 && c.roundIndex + 1 < c.rounds) {
            EXPECT_EQ(QelChampionshipManager::Current()->roundIndex, roundBefore + 1)
                << "one round on, however often Continue was pressed";
        }
        if (c.rounds > 0 && c.roundIndex + 1 == c.rounds) {
            EXPECT_EQ(QelChampionshipManager::Current(), nullptr) << "over: the carrier is gone";
        }
        // A case that stops before the last round leaves its carrier behind. It has to go, or a
        // following case would meet a championship that it did not set up.
        if (QelChampionshipManager* left = QelChampionshipManager::Current())
            eng::Destroy(left->GetEntity());
        RunFrames(1);
    }
}

TEST_F(PostRacePagesTest, TheRewardsPageShowsItsOwnTextsAndTheRewardTextsAreOnlyWritten) {
    rewardsPage_ = true;
    QelPostRacePanel& post = Complete();
    QelRaceRewardsPanel& rewards = *post.raceRewardsPanel;
    // Opened directly, without going through the results page.
    post.ShowPanel(QelPostRacePanel::kRaceRewards);
    EXPECT_EQ(rewards.rewardTitle->GetText(), "THE END");
    // These texts start with a visible word, so an empty argument that wiped a text would be
    // noticed.
    rewards.rewardCurrency = &eng::Entity::Create("Currency").AddComponent<eng::Text>("kept");
    rewards.rewardVehicle = &eng::Entity::Create("Vehicle").AddComponent<eng::Text>("kept");
    rewards.QelSetRewardText("500", "", "");
    // The amount is placed between fixed words. The vehicle argument was empty in this call, so
    // its text stays as it was.
    EXPECT_EQ(rewards.rewardCurrency->GetText(), "You won : 500 Cr");
    EXPECT_EQ(rewards.rewardVehicle->GetText(), "kept");
    rewards.QelSetRewardText("", "Hearse", "");
    EXPECT_EQ(rewards.rewardVehicle->GetText(), "You Unlocked : Hearse");
}

TEST_F(PostRacePagesTest, WithoutALoaderTheMenuIsNotReachedAndSaysWhy) {
    QelPostRacePanel& post = Complete();
    // The panel is already open at this point, so the loader has to be looked up when the menu is
    // asked for. The frame that follows lets the removal take effect first.
    eng::Destroy(QelSceneController::Current()->GetEntity());
    RunFrames(1);
    EXPECT_FALSE(post.LoadMenuScene());
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, QelPostRacePanel::kNoLoaderWarning));
    // The failed call must leave the player in the race scene, with the panel still usable.
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Round1");
}

}  // namespace
}  // namespace Vrek
