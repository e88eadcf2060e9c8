/*
 * Drives a three-round championship through the game's own widgets, from the main menu to the
 * paid-in reward, and checks the numbers at each stage. Two records carry the expectations: `end`,
 * filled by a subscriber to the race's position changes, holds the ranks of the race just
 * finished, while `totals` adds up the points over the rounds. In a round the order is fixed: the
 * grid is checked before the race, the points after it, and the result pages last, since pressing
 * Continue leaves the race.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/local_game_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/ui_driver.h"
#include "engine/ui/text.h"
#include "game/championships/qel_championship_manager.h"
#include "game/common/car_control.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/kit/qel_menu_championship_panel.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/shell/player_data.h"
#include "game/shell/player_info.h"
#include "tests/content/menus/played_game_test.h"

namespace content {
namespace {

using Vrek::QelChampionshipManager;
using Vrek::Statistics;

constexpr const char* kPages = "RaceHUD/RaceCompletePanel/PostRacePanel/";

// The text of the widget at `path` ("Root/Child/..."); "<none>" when there is none.
std::string TextAt(std::string_view path) {
    // The path is split at its first slash: for "RaceHUD/RaceCompletePanel/X" the root looked up
    // is "RaceHUD" and the rest is searched for below it. A null from one lookup is passed down to
    // the next, so a missing widget fails a text comparison instead of crashing the test.
    const size_t slash = path.find('/');
    const eng::Entity* root = eng::Entity::Find(path.substr(0, slash));
    const eng::Transform* at =
        root != nullptr ? root->GetTransform().Find(path.substr(slash + 1)) : nullptr;
    const eng::Text* text = at != nullptr ? at->GetEntity().GetComponent<eng::Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<none>";
}

// What the race handed over at its end, as the standings were worked out.
struct RoundEnd {
    std::map<std::string, int> ranks;
    std::map<std::string, bool> knockedOut;
};

// The game as the executable starts it, into the kit garage and a championship of its own.
class SingleDriverChampionshipFlowTest : public testing::PlayedGameTest {
protected:
    // Currency and winnings are static and would outlive a test, so they are reset before the body
    // reads a balance.
    void SetUp() override {
        PlayedGameTest::SetUp();
        PlayerInfo::ResetState();
        Vrek::PlayerData::ResetState();
        RegisterGameScenes();
        eng::GameServices::Install(std::make_unique<eng::LocalGameServices>());
    }

    bool IntoTheKitGarage() {
        if (!ClickAndWait("MenuCanvas/MainPanel/Buttons/KitGarage")) return false;
        if (!InScene("KitMenu", 10)) return false;
        RunFrames(2);
        return true;
    }

    // The pages wire their controls as they first show, so a press comes a frame later.
    bool ClickOnceShown(const std::string& path) {
        if (!RunUntil([&] { return eng::testing::IsShown(path); }, 15 * kSecond)) return false;
        RunFrames(1);
        return ClickAndWait(path);
    }

    // Dereferences the current manager, so it may be called only while a championship runs; after
    // the last Continue the test compares `Current()` with null directly.
    static QelChampionshipManager& Championship() { return *QelChampionshipManager::Current(); }

    // The spawn point a live car stands on at the start; -1 for none.
    static int SlotOf(const Statistics& car) {
        // A car counts as standing on a point when it is less than half a unit away, and the first
        // such point gives the index.
        const auto& points = Vrek::RaceManager::instance->spawnpoints;
        for (size_t i = 0; i < points.size(); ++i) {
            if (eng::Vec3::Distance(points[i]->Position(), car.GetTransform().Position()) < 0.5f)
                return static_cast<int>(i);
        }
        return -1;
    }
    static Statistics* LiveCar(const std::string& name) {
        for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>()) {
            if (car->racerDetails.racerName == name) return car;
        }
        return nullptr;
    }
    // `round` counts from 0 while the field names count from 1, so round 0 reads `gridsRace1`.
    static int GridOf(const Vrek::QelChampionshipRacer& racer, int round) {
        return round == 0 ? racer.gridsRace1 : round == 1 ? racer.gridsRace2 : racer.gridsRace3;
    }
};

TEST_F(SingleDriverChampionshipFlowTest, ThreeRoundsFromTheKitGarageToTheRewardPaidIn) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(IntoTheKitGarage());
    // Taken before the championship starts, as the base for the balance expected at the end.
    const int balance = Vrek::PlayerData::currency;

    ASSERT_TRUE(ClickAndWait("KitCanvas/MainPanel/Buttons/Championships"));
    Vrek::QelMenuChampionshipPanel& browser = *Vrek::QelMenuChampionshipPanel::instance;
    ASSERT_TRUE(ClickAndWait("KitCanvas/ChampionshipSelectPanel/Championship/Next"));
    // A reference, so the laps and race type set below change the championship that Start
    // launches; the `totalLaps` check in each race relies on that.
    Vrek::QelChampionshipData& data = *browser.Shown();
    ASSERT_EQ(data.championshipName, "Kihikihi Champs");
    ASSERT_EQ(data.qelchampionshipRounds.size(), 3u);
    ASSERT_TRUE(data.unlocked);
    // Rounds of two laps of a circuit, so the test drives what a player would in minutes.
    for (Vrek::QelChampionshipRound& round : data.qelchampionshipRounds) {
        round.laps = 2;
        round.raceType = Vrek::RaceType::Circuit;
    }

    RoundEnd end;
    // Changes during the race are ignored until `raceCompleted` is set. The lambda holds `end` by
    // reference, so one subscription serves all three rounds.
    Vrek::RaceManager::OnRacePositionsChange().Subscribe([&end] {
        const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
        if (race == nullptr || !race->raceCompleted) return;
        for (const auto& record : race->racerList) {
            end.ranks[record->racerDetails.racerName] = record->rank;
            end.knockedOut[record->racerDetails.racerName] = record->knockedOut;
        }
    });

    ASSERT_TRUE(ClickAndWait("KitCanvas/ChampionshipSelectPanel/Actions/Start"));
    // A name not seen before reads as 0, which is the total expected of each car on the first
    // grid.
    std::map<std::string, int> totals;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round + 1));
        ASSERT_TRUE(InScene(data.qelchampionshipRounds[round].trackData->scene, 15));
        RunFrames(2);
        Vrek::RaceManager& race = *Vrek::RaceManager::instance;
        EXPECT_EQ(race.totalLaps, 2);
        EXPECT_EQ(Championship().roundIndex, round);
        ASSERT_EQ(race.racerList.size(), 8u);
        for (const Vrek::QelChampionshipRacer& racer : Championship().qelchampionshipRacers) {
            const Statistics* car = LiveCar(racer.name);
            ASSERT_NE(car, nullptr) << racer.name;
            EXPECT_EQ(SlotOf(*car), GridOf(racer, round)) << racer.name << " on its slot";
            // At this point `totals` holds the earlier rounds only, so this checks that points are
            // carried into the new race.
            EXPECT_EQ(car->championshipPoints, totals[racer.name]) << racer.name << "'s total";
        }
        // The AI takes the player's seat.
        eng::Entity& player = *eng::Entity::FindWithTag(Vrek::kPlayerTag);
        // The player's input is removed before the AI is added, so that the two do not both
        // control the car.
        if (auto* input = player.GetComponent<Vrek::PlayerInputControl>()) eng::Destroy(*input);
        ASSERT_NE(Vrek::AiDriverControl::AddTo(player), nullptr);
        // Emptied before the race ends, or the previous round's eight ranks could pass the size
        // check below.
        end = {};
        ASSERT_TRUE(RunUntil([&] { return race.raceCompleted; }, 240 * kSecond));

        // Every car scored its rank as the race ended, and the totals went to the championship.
        ASSERT_EQ(end.ranks.size(), 8u);
        for (const auto& handle : race.racerList) {
            const Statistics& record = *handle;
            const std::string& name = record.racerDetails.racerName;
            // A knocked-out car scores 0 whatever its rank. Otherwise the rank, counted from 1,
            // picks the entry: rank 1 reads entry 0, rank 3 reads entry 2.
            const int scored =
                end.knockedOut[name] ? 0 : data.championshipPoints[end.ranks[name] - 1];
            const int roundPoints = round == 0   ? record.round1Points
                                    : round == 1 ? record.round2Points
                                                 : record.round3Points;
            EXPECT_EQ(roundPoints, scored) << name;
            // Added before the two comparisons below, because the game's totals already include
            // this round.
            totals[name] += scored;
            EXPECT_EQ(record.championshipPoints, totals[name]) << name;
            EXPECT_EQ(Championship().GetPointsForRacer(name), totals[name]) << name;
        }
        // Neighbours are compared from the second racer on; equal points are allowed, so ties do
        // not fail.
        for (size_t i = 1; i < Championship().qelchampionshipRacers.size(); ++i) {
            EXPECT_GE(Championship().qelchampionshipRacers[i - 1].points,
                      Championship().qelchampionshipRacers[i].points)
                << "the standings, best first";
        }

        // The same button is pressed twice per round: this press turns to the championship
        // results, and the later one leaves for the next race or, after round three, for the
        // rewards.
        ASSERT_TRUE(ClickOnceShown(std::string(kPages) + "Continue"));
        ASSERT_TRUE(eng::testing::IsShown(std::string(kPages) + "ChampionshipResults"));
        const auto& standings = race.championshipList;
        for (size_t i = 0; i < standings.size(); ++i) {
            // Rows count from 1, so `standings[0]` is expected in Row1 with the position "1".
            const std::string row =
                fmt::format("{}ChampionshipResults/Standings/Row{}/", kPages, i + 1);
            EXPECT_EQ(TextAt(row + "POS"), std::to_string(i + 1));
            EXPECT_EQ(TextAt(row + "DRIVER"), standings[i]->racerInformation.racerName);
            EXPECT_EQ(TextAt(row + "PTS"), std::to_string(standings[i]->championshipPoints));
        }
        EXPECT_EQ(TextAt(std::string(kPages) + "ChampionshipResults/Round"),
                  fmt::format("{}/3", round + 1));
        ASSERT_TRUE(ClickAndWait(std::string(kPages) + "Continue"));
    }

    // After the last round: the rewards page, then the menu with the championship over.
    ASSERT_TRUE(eng::testing::IsShown(std::string(kPages) + "RaceRewards"));
    const Statistics& player =
        *eng::Entity::FindWithTag(Vrek::kPlayerTag)->GetComponent<Statistics>();
    // Guards the index below: position 1 reads reward entry 0, and a position of 0 would read
    // before the first entry.
    ASSERT_GE(player.championshipPosition, 1);
    const int reward = data.qelchampionshipRewards[player.championshipPosition - 1].currency;
    // The reward waits in `winnings` here; `currency` is compared only after the kit menu has been
    // entered again.
    EXPECT_EQ(Vrek::PlayerData::winnings, reward);
    ASSERT_TRUE(ClickAndWait(std::string(kPages) + "Continue"));
    EXPECT_EQ(QelChampionshipManager::Current(), nullptr) << "the carrier goes with the exit";
    ASSERT_TRUE(InScene("MainMenu25", 15));
    RunFrames(2);
    // Looks for live objects as well as the current pointer, so a second manager left behind would
    // be noticed too.
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<QelChampionshipManager>().empty());

    ASSERT_TRUE(IntoTheKitGarage());
    EXPECT_EQ(Vrek::PlayerData::currency, balance + reward) << "paid in at the next kit menu";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Currency"), balance + reward);
}

}  // namespace
}  // namespace content
