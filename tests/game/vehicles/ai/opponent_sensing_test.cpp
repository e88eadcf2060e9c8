/*
 * Tests what an AI car notices around it and how it answers: obstacles felt by its rays, being
 * stuck, grass and brake zones. Setup makes a Circuit race and one driver at the origin, switched
 * off. The ray cases place at most one object, run a frame and call the sensing step by hand. The
 * stuck tests hold the car still, switch its driver on and let time pass, then read the driver's
 * flags, the racer's standing and the race's lights.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/cars/physics_layers.h"
#include "engine/math/mathf.h"
#include "game/vehicles/ai/brakezone.h"
#include "tests/game/vehicles/ai/ai_fixture.h"

namespace Vrek {
namespace {

using eng::Vec3;

class OpponentSensingTest : public testing::AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        race_ = &MakeRace([](RaceManager& race) { race._raceType = RaceType::Circuit; });
        driver_ = &MakeAiCar("Driver", "AA", {0, 0, 0});
        RunFrames(1);
    }
    // Every entity below a car on the layer that takes it out of the race.
    static void TakeOutOfTheRace(eng::Transform& car) {
        // Layers are set entity by entity, so the walk goes down through every level. The car's
        // own top entity keeps its layer.
        for (eng::Transform* child : car.Children()) {
            child->GetEntity().SetLayer(content::kIgnoreCollisionLayer);
            TakeOutOfTheRace(*child);
        }
    }
    static eng::Entity& Wall(Vec3 at) {
        eng::Entity& wall = eng::Entity::Create("Wall");
        wall.GetTransform().SetPosition(at);
        // Placed at height 1, the box spans -0.5 to 2.5 and leaves no gap above the ground.
        wall.AddComponent<eng::BoxCollider>().SetSize({6, 3, 1});
        return wall;
    }
    RaceManager* race_ = nullptr;
    OpponentControl* driver_ = nullptr;
};

TEST_F(OpponentSensingTest, RaysFeelWhatIsAroundTheCarButNotTheCarItselfNorTriggers) {
    struct Case {
        const char* what;
        std::function<void()> place;
        bool front, left, right;
        float avoidance;
        bool overtakes;
    };
    // A wall or a knocked-out racer counts as something in front but starts no overtaking; a racer
    // still in the race does. A car alongside gives a small steer whose sign depends on the side:
    // -0.05 for the right, 0.05 for the left.
    const std::vector<Case> cases = {
        {"nothing but the car itself", [] {}, false, false, false, 0, false},
        {"a wall ahead",
         [] {
             Wall({0, 1, 12});
         },
         true, false, false, 0, false},
        {"a racer ahead",
         [this] {
             MakeAiCar("Ahead", "BB", {0, 0, 10});
         },
         true, false, false, 0, true},
        {"a racer alongside on the right",
         [this] {
             MakeAiCar("Right", "BB", {2.2f, 0, 0});
         },
         false, false, true, -0.05f, false},
        {"a racer alongside on the left",
         [this] {
             MakeAiCar("Left", "BB", {-2.2f, 0, 0});
         },
         false, true, false, 0.05f, false},
        {"a brake zone round the car",
         [] {
             eng::Entity& zone = eng::Entity::Create("Zone");
             auto& box = zone.AddComponent<eng::BoxCollider>();
             box.SetSize({20, 5, 40});
             box.SetTrigger(true);
             zone.AddComponent<Brakezone>();
         },
         false, false, false, 0, false},
        {"a knocked-out racer ahead",
         [this] {
             OpponentControl& out = MakeAiCar("Out", "BB", {0, 0, 10});
             TakeOutOfTheRace(out.GetTransform());
         },
         true, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt before the row's object is placed, so that driver_ points at this row's car and
        // nothing from the row before stands in the rays' way.
        TearDown();
        SetUp();
        c.place();
        RunFrames(1);
        driver_->Sensors();
        EXPECT_EQ(driver_->somethingFront, c.front);
        EXPECT_EQ(driver_->somethingLeft, c.left);
        EXPECT_EQ(driver_->somethingRight, c.right);
        EXPECT_FLOAT_EQ(driver_->avoidanceSteer, c.avoidance);
        EXPECT_EQ(driver_->aiState == OpponentControl::AiState::Overtaking, c.overtakes);
        EXPECT_EQ(static_cast<bool>(driver_->overtakeTarget), c.overtakes);
    }
}

class StuckTest : public OpponentSensingTest {
protected:
    // The race is put into its racing state before the driver is switched on, so the driver's
    // first update already finds it running. Pinning keeps the car at a standstill whatever its
    // throttle, which is what makes it count as stuck.
    void StartRacing() {
        race_->raceStarted = true;
        race_->SwitchRaceState(RaceState::Racing);
        Pin(*driver_);
        driver_->SetEnabled(true);
    }
    // The knocked-out flag serves as the sign for both endings: the tow under red lights and the
    // removal in Lap Knockout.
    bool Towed() const { return StatsOf(*driver_).knockedOut; }
};

TEST_F(StuckTest, BlockedAheadTheCarReversesAndTriesAgainAndIsNeverGivenUp) {
    Wall({0, 1, 6});
    StartRacing();
    RunSeconds(2.9f);
    EXPECT_FALSE(driver_->reverse);
    // Now 3.1 s in all, just past the 3 s limit that the check at 2.9 s stayed under.
    RunSeconds(0.2f);
    ASSERT_TRUE(driver_->reverse) << "3 s below 1 m/s with something ahead";
    EXPECT_LT(driver_->GetComponent<Dravo::VehicleController>()->throttleInput, 0);
    RunSeconds(1.6f);
    EXPECT_FALSE(driver_->reverse);
    EXPECT_LT(driver_->stuckTimer, 0.5f) << "the stuck timer starts again";
    // Longer than the ten seconds or so after which a stranded car is towed; since each reversing
    // restarts the stuck timer, this car does not get that far.
    RunSeconds(15);
    EXPECT_FALSE(Towed());
}

TEST_F(StuckTest, StrandedWithNothingAheadTheRaceStopsAndTheCarIsTowed) {
    StartRacing();
    // The tow has to fall between 9.5 s and 10.2 s.
    RunSeconds(9.5f);
    EXPECT_FALSE(Towed());
    RunSeconds(0.7f);
    EXPECT_TRUE(Towed());
    EXPECT_TRUE(StatsOf(*driver_).finishedRace);
    EXPECT_TRUE(race_->redLightsUI) << "the race stops with red lights";
    const Vec3 at = driver_->GetTransform().Position();
    EXPECT_NEAR(at.x, -50, 0.5f) << "towed to the infield";
}

TEST_F(StuckTest, WithoutRedLightsAStrandedCarStaysAndInLapKnockoutItIsKnockedOut) {
    race_->dontUseRedLights = 1;
    StartRacing();
    RunSeconds(12);
    EXPECT_FALSE(Towed());
    EXPECT_FALSE(race_->redLightsUI);

    race_->dontUseRedLights = 0;
    race_->_raceType = RaceType::LapKnockout;
    // Long enough for a whole new count, so the check holds even if the stuck timer starts over.
    RunSeconds(10.5f);
    EXPECT_TRUE(Towed());
    EXPECT_FALSE(race_->redLightsUI) << "a knock-out, not a stoppage";
}

TEST_F(StuckTest, DuringRedLightsTheStuckTimerRestsAndTheCarHolds) {
    StartRacing();
    // Set after StartRacing, which would otherwise put the state back to Racing.
    race_->_raceState = RaceState::RedLights;
    RunSeconds(12);
    EXPECT_FALSE(Towed());
    EXPECT_FLOAT_EQ(driver_->stuckTimer, 0);
    const auto& car = *driver_->GetComponent<Dravo::VehicleController>();
    EXPECT_FLOAT_EQ(car.throttleInput, 0);
    EXPECT_FLOAT_EQ(car.brakeInput, 0.3f);
}

TEST_F(OpponentSensingTest, ThreeWheelsOnGrassSlowTheCarToAThirdOfItsCautiousSpeed) {
    driver_->onGrass = true;
    driver_->cautionRequired = 0.5f;
    driver_->topSpeed = 40;
    // base(40) with half caution at a caution speed of 0.4: 40 - 0.5 * 0.6 * 40 = 28.
    EXPECT_NEAR(driver_->WantedSpeed(), 28 * 0.3f, 1e-4f);
}

TEST_F(OpponentSensingTest, ADerbyBrakeZoneHoldsTheCarTenBelowItsSpeed) {
    eng::Entity& zone = eng::Entity::Create("Zone");
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.SetTrigger(true);
    zone.AddComponent<Brakezone>().targetSpeed = 40;
    driver_->OnTriggerStay(box);
    EXPECT_TRUE(driver_->brakezone);
    EXPECT_FLOAT_EQ(driver_->brakeSpeed, 40);
    race_->isDemoDerby = true;
    // The speed is worked out on each call, so the same zone now gives 40 - 10 = 30.
    driver_->OnTriggerStay(box);
    EXPECT_FLOAT_EQ(driver_->brakeSpeed, 30);
    driver_->OnTriggerExit(box);
    EXPECT_FALSE(driver_->brakezone);
}

}  // namespace
}  // namespace Vrek
