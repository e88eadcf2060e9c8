/*
 * Checks the AI side of the race content without driving a race. One test walks the team assets of
 * both car classes and compares the components on a racer's AI car with those on the player's
 * version of the same car; the other loads the registered scenes in turn and counts the brake
 * zones found in them. The fixture registers the content before each test and keeps the scene
 * names that registration returns, so the second test follows whatever has been registered.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/engine_test.h"
#include "game/race/race_manager.h"
#include "game/vehicles/ai/brakezone.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/ai/qel_ai_difficulty.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/input/vehicle_gear_changing.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

class AiContentTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes_ = RegisterRaceContent();
    }
    std::vector<std::string> scenes_;
};

TEST_F(AiContentTest, EveryAiCarHasItsDriverNoGearboxAndTheFullTopSpeedThePlayersCarItsControls) {
    int cars = 0;
    for (const auto* folder : {&kSuperstockTeamsFolder, &kDerbyTeamsFolder}) {
        for (const auto& team : eng::Assets::LoadAll<Vrek::TeamsDrivers>(*folder)) {
            const auto& racers = team->teamschampionshipRacers;
            // The index is more than a counter: it picks the AI car here and also names the
            // player's version of the same seat further down.
            for (size_t i = 0; i < racers.size(); ++i) {
                const eng::Entity& car = *racers[i].vehicle;
                SCOPED_TRACE(car.Name());
                ++cars;
                EXPECT_NE(car.GetComponent<Vrek::OpponentControl>(), nullptr);
                EXPECT_NE(car.GetComponent<Vrek::TeamsAI>(), nullptr);
                const auto* tuning = car.GetComponent<Dravo::QelAIDifficulty>();
                ASSERT_NE(tuning, nullptr);
                EXPECT_EQ(tuning->isDemoDerby, *folder == kDerbyTeamsFolder);
                // The gearbox would overwrite the difficulty's top speed and engine every frame.
                EXPECT_EQ(car.GetComponent<Dravo::VehicleGearChanging>(), nullptr);
                EXPECT_EQ(car.GetComponent<Dravo::VehicleStandardInput>(), nullptr);
                EXPECT_GE(car.GetComponent<Dravo::VehicleController>()->maxSpeedForward, 50);
                // Team name and seat index together give the template's name, so the two cars
                // compared below are the AI and the player version of one racer's car.
                const auto player = eng::Assets::LoadTemplate(
                    "PlayerVehicles/" + TeamCarName(team->Name(), static_cast<int>(i)));
                ASSERT_TRUE(player);
                EXPECT_NE(player->GetComponent<Dravo::VehicleStandardInput>(), nullptr);
                // The player's superstock keeps up with the AI on its gearbox.
                EXPECT_EQ(player->GetComponent<Dravo::VehicleGearChanging>() != nullptr,
                          *folder == kSuperstockTeamsFolder);
                EXPECT_EQ(player->GetComponent<Vrek::OpponentControl>(), nullptr);
            }
        }
    }
    // Two folders of at least 16 teams with four cars each give 2 * 16 * 4 = 128. Without this
    // floor the test would pass on empty folders, since the loops would check nothing.
    EXPECT_GE(cars, 128);
}

TEST_F(AiContentTest, EveryTrackHasABrakeZoneBeforeEachBendAndDerbyVariants) {
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        // The race manager is dereferenced right below without a null check, so the scene has to
        // be awake by then.
        RunFrames(1);
        const Vrek::RaceManager& race = *Vrek::RaceManager::instance;
        int active = 0;
        for (const Vrek::Brakezone* zone : eng::Entity::FindObjectsOfType<Vrek::Brakezone>()) {
            EXPECT_TRUE(zone->GetComponent<eng::BoxCollider>()->IsTrigger());
            EXPECT_GT(zone->targetSpeed, 20);
            ++active;
        }
        EXPECT_EQ(active, 2) << "one before each bend";
        EXPECT_EQ(race.removeDerbyBrakePoints.size(), 2u);
        EXPECT_EQ(race.additionalDerbyBrakePoints.size(), 2u);
        for (const auto& derby : race.additionalDerbyBrakePoints)
            EXPECT_FALSE(derby->ActiveSelf()) << "switched on by a derby race only";
    }
}

}  // namespace
}  // namespace content
