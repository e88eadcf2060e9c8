/*
 * Drives a player car built from a template through the virtual axes and checks what the input
 * component passes to the vehicle controller. The fixture spawns the car on flat ground and keeps
 * pointers to both components; a test sets a pedal, steps fixed frames and then reads
 * throttleInput and brakeInput. A pedal value reaches the controller only when a frame runs, so
 * the checks follow a RunFrames. Race state, engine damage and stalls come in between and can cut
 * or replace what the pedal asks for.
 */
#include <gtest/gtest.h>

#include <optional>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/box_collider.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/input/engine_damage.h"
#include "game/vehicles/input/vehicle_gear_changing.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {
namespace {

constexpr float kStep = 0.02f;

// The player's car on flat ground, driven through the virtual axes as the touch controls do.
class VehicleInputTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::SetUpPhysicsLayers();
        eng::Entity& ground = eng::Entity::Create("Ground");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0, the height at
        // which the car is spawned.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().SetSize({2000, 1, 2000});
        content::CarSheet sheet;
        sheet.name = "TestCar";
        eng::Entity& carTemplate = content::BuildCarTemplate(sheet, content::CarRole::Player);
        eng::Entity& car = eng::Instantiate(carTemplate, {0, 0, 0}, {});
        car.SetTag(Vrek::kPlayerTag);
        input_ = car.GetComponent<VehicleStandardInput>();
        car_ = car.GetComponent<VehicleController>();
        eng::VirtualInput::RegisterAxis("Vertical");
        eng::VirtualInput::RegisterAxis("Horizontal");
        // The axes are registered before these frames, so input read in them finds both.
        RunFrames(2, kStep);
    }
    void Pedal(float v) { eng::VirtualInput::SetAxis("Vertical", v); }
    // A race manager past its start, so the test's race state stays.
    Vrek::RaceManager& Race() {
        auto& race = eng::Entity::Create("RaceManager").AddComponent<Vrek::RaceManager>();
        RunFrames(1, kStep);
        return race;
    }

    VehicleStandardInput* input_ = nullptr;
    VehicleController* car_ = nullptr;
};

TEST_F(VehicleInputTest, BrakeAtAStandstillChangesIntoReverseAfterAPauseAndThrottleBrakesBack) {
    Pedal(1);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 1);
    EXPECT_FLOAT_EQ(car_->brakeInput, 0);
    Pedal(0);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0) << "nothing pressed at a standstill";

    Pedal(-0.7f);
    RunFrames(1, kStep);
    EXPECT_TRUE(input_->switchingToReverseGear);
    // With the frame above, 36 frames of 0.02 s make 0.72 s, still inside the pause; the next 10
    // bring it to 0.92 s, past the 0.8 s change.
    RunFrames(35, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0) << "no drive while the gear changes";
    EXPECT_FLOAT_EQ(car_->brakeInput, 0);
    RunFrames(10, kStep);
    EXPECT_FALSE(input_->switchingToReverseGear) << "0.8 s later";
    EXPECT_FLOAT_EQ(car_->throttleInput, -0.7f) << "reverse at the brake's strength";
    // One second in reverse builds up real backward speed. The ASSERT stops the test here if it
    // did not, as the throttle brakes only while the car rolls back.
    RunFrames(50, kStep);
    ASSERT_LT(car_->m_speed, -0.5f);

    Pedal(1);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0) << "rolling back, the throttle brakes";
    EXPECT_FLOAT_EQ(car_->brakeInput, 1);
    ASSERT_TRUE(RunUntil([&] { return car_->m_speed > 0.2f; }, 500, kStep));
    // One more frame lets the input component act on the forward speed that has just been reached.
    RunFrames(1, kStep);
    EXPECT_FALSE(input_->reversing) << "moving forward ends reversing";
    EXPECT_FLOAT_EQ(car_->throttleInput, 1);
}

TEST_F(VehicleInputTest, RedLightsHoldTheCarAndTheHoldGivesBackTheCarsOwnValues) {
    Vrek::RaceManager& race = Race();
    const float brakeForce = car_->maxBrakeForce;
    const float grip = car_->tireFriction;
    // The race state alone turns full throttle into no drive and half brake. The physics values
    // change only through AdjustForReds, which the test calls itself.
    race._raceState = Vrek::RaceState::RedLights;
    Pedal(1);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0);
    EXPECT_FLOAT_EQ(car_->brakeInput, 0.5f);

    input_->AdjustForReds();
    input_->AdjustForReds();  // called twice: the hold's values are not saved as the car's
    EXPECT_FLOAT_EQ(car_->maxBrakeForce, 6000);
    EXPECT_FLOAT_EQ(car_->brakeBalance, 1);
    EXPECT_FLOAT_EQ(car_->handlingBias, 0.45f);
    EXPECT_FLOAT_EQ(car_->tireFriction, 2);
    // Had the second call saved again, this would give back 6000 and 2 from the hold instead of
    // the values read at the start.
    input_->AdjustBackAfterReds();
    EXPECT_FLOAT_EQ(car_->maxBrakeForce, brakeForce);
    EXPECT_FLOAT_EQ(car_->tireFriction, grip);

    race._raceState = Vrek::RaceState::Racing;
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 1) << "released at the green light";
}

TEST_F(VehicleInputTest, HitsCountEngineDamageAndTheHardestStallTheEngine) {
    struct Case {
        float impulse;
        int damage;
        bool stalls;
    };
    // Stalling has its own limit, apart from the damage steps: 21000 and 23000 both add 2, but
    // only the second stalls the engine.
    const Case cases[] = {{7500, 1, false}, {21000, 2, false}, {23000, 2, true}, {31000, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        input_->engineDamage = 0;
        input_->carStalled = false;
        // The impulse is passed as negative while the expected damage and impactforcey are
        // positive, so its size counts and not its direction; 7500 gives 75.
        input_->TakeImpact(0, -c.impulse, 0, 12);
        EXPECT_EQ(input_->engineDamage, c.damage);
        EXPECT_EQ(input_->CarStalled(), c.stalls);
        EXPECT_FLOAT_EQ(input_->impactforcey, c.impulse / 100);
    }
    // This part relies on the stall left by the last case, so a case that stalls must stay at the
    // end of the table.
    Pedal(1);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0) << "a stalled engine gives no drive";
    RunSeconds(3.1f, kStep);
    EXPECT_FALSE(input_->CarStalled()) << "a stall lasts 2 to 3 s";
}

TEST_F(VehicleInputTest, TheEngineDamageOptionSetsWhereTheThrottleIsCut) {
    struct Case {
        std::optional<int> option;
        int bad, extreme;
    };
    const Case cases[] = {
        {std::nullopt, 20, 25}, {0, 20, 25}, {1, 12, 17}, {2, 7, 11}, {5, 10, 15}};
    EngineDamage& option = *input_->GetComponent<EngineDamage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.value_or(-1));
        eng::PlayerPrefs::DeleteAll();
        if (c.option) eng::PlayerPrefs::SetInt("EngineDamage", *c.option);
        // Starting from 10 and 15 shows whether Start wrote the levels: the unknown option 5
        // leaves them, while a missing key acts like option 0 and gives 20 and 25.
        input_->badEngineDamageLevel = 10;
        input_->extremeEngineDamageLevel = 15;
        option.Start();
        EXPECT_EQ(input_->badEngineDamageLevel, c.bad);
        EXPECT_EQ(input_->extremeEngineDamageLevel, c.extreme);
    }
}

TEST_F(VehicleInputTest, DamageCutsTheThrottleAndWarnsThePlayerOnceWithoutARaceToo) {
    input_->badEngineDamageLevel = 7;
    input_->extremeEngineDamageLevel = 11;
    Pedal(1);
    struct Step {
        int damage;
        float throttle;
    };
    // The lower level includes its own value and the upper one does not: 7 already cuts the
    // throttle to 0.4, but 11 still gives 0.4 and only 12 gives 0.2.
    for (const Step s : {Step{6, 1}, Step{7, 0.4f}, Step{11, 0.4f}, Step{12, 0.2f}}) {
        input_->engineDamage = s.damage;
        RunFrames(1, kStep);
        EXPECT_FLOAT_EQ(car_->throttleInput, s.throttle) << s.damage;
    }
    EXPECT_TRUE(input_->orangeEngineLightActivated);
    EXPECT_TRUE(input_->redEngineLightActivated);
    EXPECT_TRUE(input_->IsInvoking("EngineLightOnOff"));
}

TEST_F(VehicleInputTest, TheRaceHearsOfThePlayersDamageButNotOfAnotherCars) {
    Vrek::RaceManager& race = Race();
    input_->engineDamage = 30;
    RunFrames(1, kStep);
    EXPECT_TRUE(race.engineLightRed);

    race.engineLightRed = race.engineLightOrange = false;
    input_->GetEntity().SetTag(Vrek::kOpponentTag);
    // The car's own flags are cleared too. Left set, they could keep the race's light off because
    // the warning had already been given, and the tag would go untested.
    input_->redEngineLightActivated = input_->orangeEngineLightActivated = false;
    RunFrames(1, kStep);
    EXPECT_FALSE(race.engineLightRed);
    EXPECT_FLOAT_EQ(car_->throttleInput, 0) << "no pedal: the cut still applies to zero";
}

TEST_F(VehicleInputTest, SlowSpeedHelpSwitchesTractionControlOnlyWithoutTheTriggers) {
    car_->tractionTriggered = false;
    car_->tractionControl = false;
    input_->AdjustVehicleAtSlowSpeeds();
    EXPECT_TRUE(car_->tractionControl);
    EXPECT_FLOAT_EQ(car_->tractionControlRatio, 0.9f);
    car_->tractionControl = false;
    car_->tractionTriggered = true;
    input_->AdjustVehicleAtSlowSpeeds();
    EXPECT_FALSE(car_->tractionControl);
}

TEST_F(VehicleInputTest, TheGearboxChangesUpAbove22AndAHalfAndDownBelow3) {
    const VehicleAudio* audio = input_->GetComponent<VehicleAudio>();
    ASSERT_NE(audio, nullptr) << "every car carries its vehicle audio";
    VehicleGearChanging& gears = input_->GetEntity().AddComponent<VehicleGearChanging>();
    // Start and Update are called by hand, so each speed gets exactly one gearbox update with no
    // physics frame in between.
    gears.Start();
    car_->SetEnabled(false);  // the test sets the speed
    const auto at = [&](float speed) {
        car_->m_speed = speed;
        gears.Update();
        return gears.currentGear;
    };
    at(10);
    EXPECT_FLOAT_EQ(car_->maxSpeedForward, 30);
    EXPECT_FLOAT_EQ(car_->maxDriveForce, 40000);
    EXPECT_FLOAT_EQ(audio->engine.throttleRpmBoost, 1500) << "the engine sound hears the gear";
    EXPECT_EQ(at(22.4f), 1);
    EXPECT_EQ(at(22.6f), 2);
    at(30);
    EXPECT_FLOAT_EQ(car_->maxSpeedForward, 50);
    EXPECT_FLOAT_EQ(car_->maxDriveForce, 12000);
    EXPECT_FLOAT_EQ(audio->engine.throttleRpmBoost, 500);
    // The change down comes between 3.2 and 3.1, far below the change up. At a speed between the
    // two limits, such as 10, the car keeps the gear it is in, so it does not hunt between gears.
    EXPECT_EQ(at(3.2f), 2);
    EXPECT_EQ(at(3.1f), 1);
}

}  // namespace
}  // namespace Dravo
