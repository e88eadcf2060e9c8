#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/engine_test.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"

namespace content {
namespace {

using Vrek::RaceManager;
using Vrek::Statistics;

constexpr float kStep = 0.02f;

// A race of AI cars only, on a track scene, started at GO by hand.
class AiRaceTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
    }

    // Loads the scene with every seat driven by the AI and hands control to the cars.
    RaceManager& StartRace(const std::string& scene, unsigned seed, int laps, int racers = 8) {
        eng::Random::InitState(seed);
        EXPECT_TRUE(eng::SceneManager::LoadScene(scene));
        RunFrames(1, kStep);
        RaceManager& race = *RaceManager::instance;
        const std::string player = race.playerCar->Name();
        race.playerCar = eng::Assets::LoadTemplate("AIVehicles/" + player);
        race.totalLaps = laps;
        race.totalRacers = racers;
        RunFrames(1, kStep);
        race.SwitchRaceState(Vrek::RaceState::Racing);
        race.raceStarted = true;
        for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>()) {
            if (auto* driver = car->GetComponent<Vrek::AiDriverControl>()) driver->SetEnabled(true);
        }
        return race;
    }

    static std::vector<Statistics*> Cars() { return eng::Entity::FindObjectsOfType<Statistics>(); }
};

TEST_F(AiRaceTest, EightAiCarsRaceFiveLapsOnTheOval) {
    RaceManager& race = StartRace("Oval", 7, 5);
    ASSERT_EQ(Cars().size(), 8u);
    const int maxFrames = static_cast<int>(5 * 60 / kStep);
    int frame = 0;
    for (; frame < maxFrames; ++frame) {
        RunFrames(1, kStep);
        const auto cars = Cars();
        if (std::all_of(cars.begin(), cars.end(), [](Statistics* c) { return c->finishedRace; }))
            break;
        if (frame % 250 == 0) {
            for (Statistics* c : cars) {
                auto* d = c->GetComponent<Vrek::OpponentControl>();
                std::printf("t=%5.1f %-12s lap %d rank %d speed %5.1f req %5.1f c %.2f agro %d %s%s\n",
                            frame * kStep, c->racerDetails.racerName.c_str(), c->lap, c->rank,
                            d->currentSpeed, d->requiredSpeed, d->cautionRequired, d->agroMeter,
                            d->brakezone ? "BZ " : "", d->onGrass ? "GRASS" : "");
            }
        }
    }
    for (Statistics* c : Cars()) {
        std::printf("%-12s lap %d best %.2f total %.2f ko %d\n", c->racerDetails.racerName.c_str(),
                    c->lap, c->bestLapCounter, c->totalTimeCounter, c->knockedOut);
    }
    EXPECT_LT(frame, maxFrames);
    (void)race;
}

}  // namespace
}  // namespace content

namespace content {
namespace {
TEST_F(AiRaceTest, Solo) {
    StartRace("Oval", 7, 3, 1);
    for (int frame = 0; frame < 3000; ++frame) {
        RunFrames(1, kStep);
        Statistics* c = Cars()[0];
        auto* d = c->GetComponent<Vrek::OpponentControl>();
        if (frame % 25 == 0) {
            const auto p = c->GetTransform().Position();
            std::printf("t=%5.1f lap %d pos %6.1f %6.1f speed %5.1f req %5.1f thr %5.2f steer %5.2f c %.2f ap %5.1f sp %5.1f %s%s%s rev %d stuck %.1f\n",
                        frame * kStep, c->lap, p.x, p.z,
                        d->currentSpeed, d->requiredSpeed, d->throttle, d->newSteer, d->cautionRequired, d->aproachingAngle, d->spinningAngle,
                        d->brakezone ? "BZ " : "", d->onGrass ? "GRASS " : "", d->somethingFront ? "FRONT" : "", d->reverse, d->stuckTimer);
        }
    }
}
}  // namespace
}  // namespace content
