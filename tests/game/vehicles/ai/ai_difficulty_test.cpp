/*
 * Checks how difficulty turns into numbers: first a driver's sensitivities, wander and nitro
 * chance, then its car's engine figures, derby presets and tyre grip. Both fixtures build on the
 * shared AI race fixture; the second adds a helper that makes a race if asked, gives one car known
 * engine figures and runs its tuning by hand. Stored preferences and the championship source have
 * to be in place before that helper is called, since the tuning reads them while it runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/storage/player_prefs.h"
#include "game/vehicles/ai/qel_ai_difficulty.h"
#include "tests/game/vehicles/ai/ai_fixture.h"

namespace Vrek {
namespace {

using Dravo::QelAIDifficulty;
using Dravo::VehicleController;

class AiDifficultyTest : public testing::AiTest {};

TEST_F(AiDifficultyTest, EachLevelSetsTheDriversGainsWanderAndNitroChance) {
    MakeRace();
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    struct Case {
        AiDifficulty level;
        float gain;
        float wanderFrom, wanderTo, nitroFrom, nitroTo;
    };
    // Each row reads level, gain, wander range and nitro range. Hard's wander range is empty, 0 to
    // 0, so its wander must be exactly 0, while its nitro chance may fall anywhere from 0.5 to 1.
    const Case cases[] = {{AiDifficulty::Easy, 0.5f, 0.5f, 0.75f, 0, 0.25f},
                          {AiDifficulty::Meduim, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f},
                          {AiDifficulty::Hard, 1, 0, 0, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        // Wander and nitro chance are drawn within a range, so a single draw could land inside by
        // luck; twenty draws give a wrong range a fair chance to show.
        for (int draw = 0; draw < 20; ++draw) {
            driver.SetDifficulty(c.level);
            EXPECT_EQ(driver.difficulty, c.level);
            EXPECT_FLOAT_EQ(driver.accelerationSensitivity, c.gain);
            EXPECT_FLOAT_EQ(driver.brakeSensitivity, c.gain);
            EXPECT_GE(driver.accelerationWander, c.wanderFrom);
            EXPECT_LE(driver.accelerationWander, c.wanderTo);
            EXPECT_GE(driver.nitroProbability, c.nitroFrom);
            EXPECT_LE(driver.nitroProbability, c.nitroTo);
        }
    }
    // The loop ended on Hard, so that is the stored level here. No level uses 0.42 as its gain, so
    // a gain written by Custom would be noticed.
    driver.accelerationSensitivity = 0.42f;
    driver.SetDifficulty(AiDifficulty::Custom);
    EXPECT_EQ(driver.difficulty, AiDifficulty::Hard) << "Custom keeps the stored level";
    EXPECT_FLOAT_EQ(driver.accelerationSensitivity, 0.42f) << "and every value";
}

class AiTuningTest : public testing::AiTest {
protected:
    // A car's physics after its tuning ran in a race of `type`, or in no race at all.
    VehicleController& Tuned(std::optional<RaceType> type, bool derby = false,
                             std::vector<bool QelAIDifficulty::*> models = {}) {
        if (type) MakeRace([&](RaceManager& race) { race._raceType = *type; });
        OpponentControl& driver = MakeAiCar("Driver", "AA", {});
        auto& tuning = *driver.GetComponent<QelAIDifficulty>();
        tuning.isDemoDerby = derby;
        // Pointers to bool members let a test switch on several car models at once.
        for (bool QelAIDifficulty::*model : models)
            tuning.*model = true;
        auto& car = *driver.GetComponent<VehicleController>();
        // Set before Start, so a figure that a branch leaves alone comes out as 33, 0.7 or 4000.
        car.maxSpeedForward = 33;
        car.forceCurveShape = 0.7f;
        car.maxDriveForce = 4000;
        tuning.Start();
        return car;
    }
};

TEST_F(AiTuningTest, TheStoredDifficultyStringsSetTopSpeedAndEngineCurveOutsideRunoff) {
    struct Case {
        std::optional<std::string> stored;
        const char* logged;
        float topSpeed, curve;
    };
    // Hard's row expects the 33 and 0.7 that the helper put in, so that level changes neither. The
    // log line is what tells the missing, Easy and unknown rows apart, as all three end at 50 and
    // 0.3.
    const Case cases[] = {
        {std::nullopt, "NO KEY EXISTS FOR AI VEHICLE DIFFICULTY LEVEL SO SETTING TO BEGINNER!!", 50,
         0.3f},
        {"Easy", "AI VEHICLE SET TO EASY!!", 50, 0.3f},
        {"Medium", "AI VEHICLE SET TO MEDIUM!!", 50, 0.45f},
        {"Hard", "AI VEHICLE SET TO HARD!!", 33, 0.7f},
        // The enumerator's own spelling is not one of the stored strings.
        {"Meduim", "AI VEHICLE DIFFICULTY NOT SET SO SETTING TO EASY!", 50, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Every row gets its own race and car. The row without a key runs first, before another
        // row has stored one.
        TearDown();
        SetUp();
        if (c.stored) eng::PlayerPrefs::SetString("AiDifficulty", *c.stored);
        const VehicleController& car = Tuned(RaceType::Circuit);
        EXPECT_TRUE(LogContains(c.logged));
        if (c.stored) {
            EXPECT_TRUE(LogContains("PLAYERPREFS DIFFICULTY IS: " + *c.stored));
        }
        EXPECT_FLOAT_EQ(car.maxSpeedForward, c.topSpeed);
        EXPECT_FLOAT_EQ(car.forceCurveShape, c.curve);
        EXPECT_FLOAT_EQ(car.maxSpeedReverse, 20);
    }
}

TEST_F(AiTuningTest, RunoffGivesEveryCarTheStrongEngineWhateverTheOption) {
    eng::PlayerPrefs::SetString("AiDifficulty", "Easy");
    const VehicleController& car = Tuned(RaceType::Runoff);
    EXPECT_FLOAT_EQ(car.maxSpeedForward, 55);
    EXPECT_FLOAT_EQ(car.maxDriveForce, 25000);
    EXPECT_FLOAT_EQ(car.forceCurveShape, 0.41f);
    EXPECT_FALSE(LogContains("AI VEHICLE SET TO")) << "the option is not read in Runoff";
}

TEST_F(AiTuningTest, AChampionshipsOpponentLevelReplacesTheOption) {
    eng::PlayerPrefs::SetString("AiDifficulty", "Hard");
    // Both messages are logged, so both branches run, and the curve ends at Medium's 0.45. The
    // stored Hard would have left it at 0.7.
    ChampionshipOpponents::SetSource([] { return ChampionshipOpponents{true, true}; });
    const VehicleController& car = Tuned(RaceType::Circuit);
    EXPECT_FALSE(LogContains("PLAYERPREFS DIFFICULTY IS"));
    EXPECT_TRUE(LogContains("Championship AI Set to EASY"));
    EXPECT_TRUE(LogContains("Championship AI Set to MEDIUM"));
    EXPECT_FLOAT_EQ(car.forceCurveShape, 0.45f) << "Medium wins when both are set";
}

TEST_F(AiTuningTest, DerbyPresetsApplyInOrderSoTheLaterModelWins) {
    // Runoff is chosen because outside a derby it would give 55 and 25000; ending at 30 and 12000
    // shows that the derby presets shut that engine out.
    const VehicleController& car =
        Tuned(RaceType::Runoff, true, {&QelAIDifficulty::isHQ, &QelAIDifficulty::isVolvo});
    EXPECT_FLOAT_EQ(car.maxSpeedForward, 30) << "Volvo's, not HQ's 40; no Runoff engine";
    EXPECT_FLOAT_EQ(car.maxDriveForce, 12000);
    EXPECT_FLOAT_EQ(car.tireFrictionBalance, 0.57f);
    EXPECT_FLOAT_EQ(car.tractionControlRatio, 0.8f);
    EXPECT_TRUE(car.steeringAssist);

    TearDown();
    SetUp();
    const VehicleController& integra =
        Tuned(RaceType::Circuit, true, {&QelAIDifficulty::isIntegra});
    EXPECT_FLOAT_EQ(integra.maxSpeedForward, 33) << "the Integra keeps the template's top speed";
    EXPECT_FLOAT_EQ(integra.maxDriveForce, 6000);
}

TEST_F(AiTuningTest, AShowroomCarWithoutARaceKeepsItsTuningAndGrip) {
    const VehicleController& car = Tuned(std::nullopt);
    EXPECT_FLOAT_EQ(car.maxSpeedForward, 33);
    EXPECT_FLOAT_EQ(car.maxDriveForce, 4000);
}

TEST_F(AiTuningTest, GripByTemplateSpeedAndGridBlock) {
    // GripFor works on a bare tuning object, with no car and no race made.
    QelAIDifficulty tuning;
    struct Case {
        bool derby;
        float speed;
        bool block;
        float grip;
    };
    // The block's extra grip reaches up to and including speed 15: 2.0 there, but 1.5 at 15.1, or
    // 1.3 in a derby. Without the block, speed 15 gives 1.1.
    const Case cases[] = {{false, 15, true, 2.0f},  {false, 15.1f, true, 1.5f},
                          {false, 15, false, 1.1f}, {false, 30, false, 1.5f},
                          {true, 15, true, 2.0f},   {true, 15.1f, true, 1.3f},
                          {true, 10, false, 1.3f}};
    for (const Case& c : cases) {
        tuning.isDemoDerby = c.derby;
        EXPECT_FLOAT_EQ(tuning.GripFor(c.speed, c.block), c.grip)
            << c.derby << " " << c.speed << " " << c.block;
    }
}

}  // namespace
}  // namespace Vrek
