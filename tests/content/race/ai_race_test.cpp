#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/championships/quick_race_manager.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"

namespace content {
namespace {

using Vrek::RaceManager;
using Vrek::Statistics;

constexpr float kStep = 0.02f;

// What one race of AI cars gave: the finishing order, each car's best lap, and the cars that were
// towed away.
struct RaceOutcome {
    std::vector<std::string> order;
    float fastestLap = 0;
    float slowestLap = 0;
    std::vector<std::string> tows;
    bool everyCarFinished = false;
};

// A race of AI cars only on a track scene: the player's seat gets the AI version of its car; the
// race's own countdown hands the cars over at GO.
class AiRaceTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
    }

    // The scene's own race, its player's seat given the AI version of its car.
    void StartRace(const std::string& scene, unsigned seed, int laps, Vrek::RaceType type) {
        eng::Random::InitState(seed);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        RunFrames(1, kStep);
        RaceManager& race = *RaceManager::instance;
        race.playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race.playerCar->Name());
        race.totalLaps = laps;
        race._raceType = type;
        // The scene's own race counts down at once and hands the cars over at GO.
        ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 1000, kStep));
    }

    // A quick race of two derby teams as the menu hands it over, started from the grid panel; at
    // GO the player's car is handed to the AI.
    void StartDerbyRace(const std::string& scene, unsigned seed, int laps, Vrek::RaceType type) {
        eng::Random::InitState(seed);
        const auto teams = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kDerbyTeamsFolder);
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(teams[2]->Name(), 1));
        eng::PlayerPrefs::SetInt("DemoDerby", 1);
        Vrek::CreateQuickRace(*teams[2], *teams[5]);
        RunFrames(1, kStep);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        RunFrames(1, kStep);
        RaceManager& race = *RaceManager::instance;
        race.totalLaps = laps;
        race._raceType = type;
        RunFrames(1, kStep);
        ASSERT_TRUE(race.isDemoDerby);
        ASSERT_EQ(race._raceState, Vrek::RaceState::StartingGrid);
        Vrek::RaceUI::instance->StartCountDown(race.countdownDelay);
        ASSERT_TRUE(RunUntil([&] { return race.raceStarted; }, 1000, kStep));
        eng::Entity::FindWithTag("Player")->GetComponent<Statistics>()->AIMode();
    }

    RaceOutcome Race(const std::string& scene, unsigned seed, int laps,
                     Vrek::RaceType type = Vrek::RaceType::Circuit, bool derby = false,
                     float limitSeconds = 200) {
        if (derby) {
            StartDerbyRace(scene, seed, laps, type);
        } else {
            StartRace(scene, seed, laps, type);
        }
        RaceOutcome outcome;
        std::vector<Statistics*> cars = eng::Entity::FindObjectsOfType<Statistics>();
        EXPECT_EQ(cars.size(), 8u);
        std::vector<Statistics*> finishers;
        for (int frame = 0; frame < static_cast<int>(limitSeconds / kStep); ++frame) {
            RunFrames(1, kStep);
            for (Statistics* car : cars) {
                const bool towed = car->knockedOut;
                const std::string& name = car->racerDetails.racerName;
                if (towed &&
                    std::find(outcome.tows.begin(), outcome.tows.end(), name) == outcome.tows.end())
                    outcome.tows.push_back(name);
                if (car->finishedRace && !towed &&
                    std::find(finishers.begin(), finishers.end(), car) == finishers.end())
                    finishers.push_back(car);
            }
            if (finishers.size() + outcome.tows.size() >= cars.size()) break;
        }
        outcome.everyCarFinished = finishers.size() == cars.size();
        outcome.fastestLap = 1e9f;
        for (Statistics* car : finishers) {
            outcome.order.push_back(car->racerDetails.racerName);
            outcome.fastestLap = std::min(outcome.fastestLap, car->bestLapCounter);
            outcome.slowestLap = std::max(outcome.slowestLap, car->bestLapCounter);
        }
        return outcome;
    }
};

// The oval's lap is about 400 m; a clean lap at racing pace (about 23 m/s through the bends and
// 30 to 35 m/s on the straights) takes 16 to 19 s.
constexpr float kFastestPossibleLap = 14;
constexpr float kSlowestCleanLap = 21;

TEST_F(AiRaceTest, EightAiCarsRaceFiveLapsOnTheOvalAndTheSameSeedGivesTheSameOrder) {
    const RaceOutcome first = Race("Oval", 7, 5);
    for (const std::string& towed : first.tows)
        ADD_FAILURE() << towed << " was towed away";
    EXPECT_TRUE(first.everyCarFinished);
    EXPECT_GE(first.fastestLap, kFastestPossibleLap);
    EXPECT_LE(first.slowestLap, kSlowestCleanLap);

    TearDown();
    SetUp();
    const RaceOutcome second = Race("Oval", 7, 5);
    EXPECT_EQ(second.order, first.order);
}

// The other track, and the derby class on its own line with its brake zones: every car laps
// without being towed.
TEST_F(AiRaceTest, TheSpeedwayAndADerbyRaceAreLappedByEveryCar) {
    struct Case {
        const char* scene;
        bool derby;
        float slowestLap;
    };
    // The speedway's lap is about 590 m (22 to 23 s); derby cars are slower on the oval (19 to 27
    // s), the Volvo and the Roadrunner on 30 m/s.
    for (const Case c : {Case{"Speedway", false, 26}, Case{"OvalNight", true, 30}}) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        const RaceOutcome outcome = Race(c.scene, 3, 3, Vrek::RaceType::Circuit, c.derby);
        for (const std::string& towed : outcome.tows)
            ADD_FAILURE() << towed << " was towed away";
        EXPECT_TRUE(outcome.everyCarFinished);
        EXPECT_LE(outcome.slowestLap, c.slowestLap);
    }
}

// A Runoff race is fought between the teams: the team rules raise the cars behind a team's first
// two to level 10, and those close on a rival then steer at it.
TEST_F(AiRaceTest, InARunoffRaceTheRearOfEachTeamAttacksTheOtherTeam) {
    StartRace("Oval", 5, 3, Vrek::RaceType::Runoff);
    const std::vector<Vrek::OpponentControl*> drivers =
        eng::Entity::FindObjectsOfType<Vrek::OpponentControl>();
    ASSERT_EQ(drivers.size(), 8u);
    int atLevel10 = 0;
    int attacks = 0;
    for (int frame = 0; frame < static_cast<int>(60 / kStep); ++frame) {
        RunFrames(1, kStep);
        for (const Vrek::OpponentControl* driver : drivers) {
            if (driver->agroMeter < 10) continue;
            ++atLevel10;
            const eng::Transform* rival = driver->targetAttack.Get();
            if (rival == nullptr) continue;
            const auto* stats = rival->GetEntity().GetComponent<Statistics>();
            ASSERT_NE(stats->racerDetails.trackCode, driver->teamCode) << "only the other team";
            const float gap =
                eng::Vec3::Distance(rival->Position(), driver->GetTransform().Position());
            // Within 10 m a level-10 car steers at the rival or at where it will be in a second,
            // off the path's look-ahead point (which moves well under 2 m a step).
            const float offPath = eng::Vec3::Distance(
                driver->offsetTargetPos, driver->GetComponent<Statistics>()->target->Position());
            if (gap <= 10 && offPath > 2) ++attacks;
        }
    }
    EXPECT_GT(atLevel10, 0) << "aggression reached 10";
    EXPECT_GT(attacks, 0) << "a rival was attacked";

    // The whole of one team knocked out: the other team's cars, left with no rival to choose,
    // chase none of the cars out of the race.
    const std::string outTeam = drivers.front()->teamCode;
    for (Vrek::OpponentControl* driver : drivers) {
        if (driver->teamCode == outTeam)
            RaceManager::instance->KnockoutRacer(*driver->GetComponent<Statistics>());
    }
    RunFrames(5, kStep);
    for (const Vrek::OpponentControl* driver : drivers) {
        if (driver->teamCode == outTeam) continue;
        EXPECT_FALSE(driver->targetAttack) << driver->GetEntity().Name();
        EXPECT_FALSE(driver->leadingCarAttack);
    }
}

}  // namespace
}  // namespace content
