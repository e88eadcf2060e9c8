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

}  // namespace
}  // namespace content
