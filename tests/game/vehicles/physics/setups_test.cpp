/*
 * Checks how a set-up of five handling values travels from the player preferences to a spawned car
 * and to the sliders of the set-up panels, and back again on saving. Stored values count for a car
 * only when the matching level key is 3; superstock cars share one set of keys, while derby cars
 * use keys ending in their type number. A test therefore writes the preferences and sets the derby
 * hook first, then spawns the car, and opens the panel last so that it can find that car.
 */
#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/common/setup_hooks.h"
#include "game/vehicles/physics/qel_car_custom_setup.h"
#include "game/vehicles/physics/qel_car_custom_setup_menu.h"
#include "game/vehicles/physics/qel_setups.h"
#include "game/vehicles/physics/setup_values.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {
namespace {

using eng::PlayerPrefs;

// The template's own set-up, distinct from every preset and stored value below.
constexpr SetupValues kTemplate{0.6f, 0.25f, 0.47f, 33, 0.45f};
constexpr SetupValues kStandard{0.6f, 0.25f, 0.53f, 33, 0.6f};
// The stored steering angles below stay within 5 to 45 and the forceCurveShape values within 0 to
// 1. Loading would bring a value beyond these limits to the nearer end, and the comparisons would
// fail.
constexpr SetupValues kStoredSuperstock{0.7f, 0.4f, 0.6f, 25, 0.3f};
constexpr SetupValues kStoredDerby1{0.1f, 0.1f, 0.1f, 11, 0.1f};
constexpr SetupValues kStoredDerby2{0.65f, 0.35f, 0.58f, 27, 0.55f};
constexpr SetupValues kStoredDerby4{0.9f, 0.45f, 0.52f, 24, 0.65f};

// Compares field by field without stopping at the first difference, so one run shows every field
// that is off, labelled with the case.
void ExpectValues(const SetupValues& actual, const SetupValues& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.brakeBalance, expected.brakeBalance) << what;
    EXPECT_FLOAT_EQ(actual.antiRoll, expected.antiRoll) << what;
    EXPECT_FLOAT_EQ(actual.handlingBias, expected.handlingBias) << what;
    EXPECT_FLOAT_EQ(actual.maxSteerAngle, expected.maxSteerAngle) << what;
    EXPECT_FLOAT_EQ(actual.forceCurveShape, expected.forceCurveShape) << what;
}

class SetupsTest : public eng::testing::EngineTest {
protected:
    // A player car template of the given derby type (none: superstock).
    eng::Entity& MakeTemplate(std::optional<int> derbyType) {
        content::CarSheet sheet;
        sheet.name = "Test";
        sheet.derbyType = derbyType;
        // The sheet names the fields as strings. Giving all five a known value lets a test tell a
        // field the set-up changed from one it left alone.
        sheet.tuning = {{"brakeBalance", kTemplate.brakeBalance},
                        {"antiRoll", kTemplate.antiRoll},
                        {"handlingBias", kTemplate.handlingBias},
                        {"maxSteerAngle", kTemplate.maxSteerAngle},
                        {"forceCurveShape", kTemplate.forceCurveShape}};
        return content::BuildCarTemplate(sheet, content::CarRole::Player);
    }

    // Returns a car that has already run its first frame and taken its set-up, so preferences and
    // the derby hook must be set before the call. A later change to them does not show in the
    // values a test has already caused to load.
    VehicleController& Spawn(const eng::Entity& carTemplate) {
        eng::Entity& car = eng::Instantiate(carTemplate);
        car.SetTag("Player");
        RunFrames(1);
        return *car.GetComponent<VehicleController>();
    }

    static void SetDerby(bool derby) {
        // The flag is captured by value, so the hook keeps giving this answer after the call
        // returns, until it is set again.
        game::SetupHooks::SetIsDemoDerby([derby] { return derby; });
    }
};

// The kind of race and the type of car are separate inputs. The store function runs on emptied
// preferences, so it must write everything its case depends on.
struct StoredSetupCase {
    const char* what;
    bool derbyRace;
    std::optional<int> derbyType;
    std::function<void()> store;
    SetupValues expected;
};

TEST_F(SetupsTest, StoredSetupAppliedToTheCar) {
    const std::vector<StoredSetupCase> cases = {
        {"superstock without keys gets the standard set-up", false, std::nullopt, [] {}, kStandard},
        {"PhysicsLevel 2 ignores the stored keys", false, std::nullopt,
         [] {
             // The level is set after Save because a Save alone already puts the stored set-up in
             // force, as the next case shows.
             kStoredSuperstock.Save(std::nullopt);
             PlayerPrefs::SetInt("PhysicsLevel", 2);
         },
         kStandard},
        {"PhysicsLevel 3 applies the stored keys", false, std::nullopt,
         [] { kStoredSuperstock.Save(std::nullopt); }, kStoredSuperstock},
        {"a superstock race ignores derby keys", false, std::nullopt, [] { kStoredDerby2.Save(2); },
         kStandard},
        {"a derby car without keys keeps its template", true, 2, [] {}, kTemplate},
        {"a derby car ignores the superstock set-up", true, 2,
         [] { kStoredSuperstock.Save(std::nullopt); }, kTemplate},
        {"derby type 2 takes only the keys ending in 2", true, 2,
         [] {
             kStoredSuperstock.Save(std::nullopt);
             kStoredDerby1.Save(1);
             kStoredDerby2.Save(2);
         },
         kStoredDerby2},
        {"derby type 2 ignores its keys unless its level is 3", true, 2,
         [] {
             kStoredDerby2.Save(2);
             PlayerPrefs::SetInt("DerbyPhysicsLevel2", 1);
             // Saving type 1 puts another type's set-up in force. The type 2 car must take neither
             // that one nor its own keys at level 1, which leaves the template's values.
             kStoredDerby1.Save(1);
         },
         kTemplate},
        {"the Integra preset applies without keys",
         true,
         0,
         [] {},
         {kTemplate.brakeBalance, kTemplate.antiRoll, 0.53f, kTemplate.maxSteerAngle, 0.5f}},
        {"stored Integra keys override its preset", true, 0, [] { kStoredDerby1.Save(0); },
         kStoredDerby1},
    };
    for (const StoredSetupCase& c : cases) {
        PlayerPrefs::DeleteAll();
        c.store();
        SetDerby(c.derbyRace);
        VehicleController& car = Spawn(MakeTemplate(c.derbyType));
        ExpectValues(SetupValues::From(car), c.expected, c.what);
        EXPECT_FLOAT_EQ(car.maxSpeedReverse, 20) << c.what;
        // The defaults must still be the template's after a set-up has overwritten the live
        // fields, since the panel's Default button goes back to them.
        ExpectValues(SetupValues::DefaultsOf(car), kTemplate, std::string(c.what) + " (defaults)");
    }
}

// The preset of type 0 also sets drive values that none of the five stored keys covers, so they
// are checked on the car directly.
TEST_F(SetupsTest, IntegraPresetSetsItsDriveValues) {
    SetDerby(true);
    const VehicleController& car = Spawn(MakeTemplate(0));
    EXPECT_FLOAT_EQ(car.maxDriveForce, 6000);
    EXPECT_FLOAT_EQ(car.maxDriveSlip, 8);
    EXPECT_FLOAT_EQ(car.driveForceToMaxSlip, 10000);
    EXPECT_FLOAT_EQ(car.tireFrictionBalance, 0.5f);
    EXPECT_FLOAT_EQ(car.aeroBalance, 0.5f);
}

TEST_F(SetupsTest, LastDerbyFlagDecidesTheType) {
    SetDerby(true);
    kStoredDerby1.Save(1);
    kStoredDerby4.Save(4);
    eng::Entity& carTemplate = MakeTemplate(1);
    // Set on the template before the spawn, so that the car starts with both flags. Types 1 and 4
    // both have a stored set-up, so a wrong choice would show at once: brakeBalance would be 0.1
    // instead of 0.9.
    carTemplate.GetComponent<QelSetups>()->isVolvo = true;  // both HQ and Volvo set
    VehicleController& car = Spawn(carTemplate);
    EXPECT_EQ(car.GetComponent<QelSetups>()->derbyVehicleType, 4);
    ExpectValues(SetupValues::From(car), kStoredDerby4, "HQ and Volvo");
}

TEST_F(SetupsTest, NoFlagKeepsTheTemplatesDerbyType) {
    // The component is used without an entity: the check needs only its flags, and with none set
    // the type given beforehand stays.
    QelSetups setups;
    setups.derbyVehicleType = 3;
    setups.CheckDerbyVehicle();
    EXPECT_EQ(setups.derbyVehicleType, 3);
}

TEST_F(SetupsTest, MissingKeyUnderACustomLevelKeepsTheCarsValue) {
    kStoredSuperstock.Save(std::nullopt);
    // Only one of the five keys goes, and the level stays in force. The steering angle falls back
    // to the template's 33, while forceCurveShape still takes the stored 0.3, so one gap does not
    // discard the rest.
    PlayerPrefs::DeleteKey("customsteeringangle");
    const VehicleController& car = Spawn(MakeTemplate(std::nullopt));
    EXPECT_FLOAT_EQ(car.maxSteerAngle, kTemplate.maxSteerAngle);
    EXPECT_FLOAT_EQ(car.forceCurveShape, kStoredSuperstock.forceCurveShape);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "customsteeringangle"));
}

struct AssistCase {
    std::optional<float> stored;
    bool on;
    float ratio;
};

TEST_F(SetupsTest, SteeringAssistOption) {
    // Only a stored value above zero replaces the ratio: 0.8 gives on and 0.8, while 0 and -1
    // switch the assist off and leave the ratio at 0.5. With no key the assist is on, and the
    // failure message shows -99.
    const std::vector<AssistCase> cases = {
        {std::nullopt, true, 0.5f}, {0.0f, false, 0.5f}, {0.8f, true, 0.8f}, {-1.0f, false, 0.5f}};
    for (const AssistCase& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetFloat("SteeringAssist", *c.stored);
        const VehicleController& car = Spawn(MakeTemplate(std::nullopt));
        EXPECT_EQ(car.steeringAssist, c.on) << "stored " << c.stored.value_or(-99);
        EXPECT_FLOAT_EQ(car.steeringAssistRatio, c.ratio) << "stored " << c.stored.value_or(-99);
    }
}

class SetupPanelTest : public SetupsTest {
protected:
    // The frame lets the panel find the player car and fill its sliders. A test that wants a car
    // must spawn it first, or the panel opens with a warning.
    QelCarCustomSetup& OpenPanel() {
        eng::Entity& panel = eng::Entity::Create("SetupsPanel");
        auto& setup = panel.AddComponent<QelCarCustomSetup>();
        RunFrames(1);
        return setup;
    }
};

TEST_F(SetupPanelTest, ShowsTheTemplateUnderTheStandardSetup) {
    const VehicleController& car = Spawn(MakeTemplate(std::nullopt));
    ExpectValues(SetupValues::From(car), kStandard, "car");
    QelCarCustomSetup& panel = OpenPanel();
    // The car runs on the standard set-up, but the sliders show its template: handlingBias reads
    // 0.47 here while the live car has 0.53.
    ExpectValues(panel.Sliders(), kTemplate, "panel on open");
    // The preset first moves the sliders away from the template; otherwise the check would pass
    // even if the Default button did nothing.
    panel.LoadProSetup();
    panel.LoadDefaultSetup();
    ExpectValues(panel.Sliders(), kTemplate, "Default button");
}

TEST_F(SetupPanelTest, ShowsTheStoredSetupWhenInForce) {
    kStoredSuperstock.Save(std::nullopt);
    Spawn(MakeTemplate(std::nullopt));
    ExpectValues(OpenPanel().Sliders(), kStoredSuperstock, "panel");
}

TEST_F(SetupPanelTest, PresetsSetTheSlidersOnly) {
    const VehicleController& car = Spawn(MakeTemplate(std::nullopt));
    QelCarCustomSetup& panel = OpenPanel();
    // The presets lie close together: the last two differ only in the engine value, 0.4 against
    // 0.5, so that field alone shows a mix-up of their buttons.
    const std::vector<std::pair<std::function<void()>, SetupValues>> presets = {
        {[&] { panel.LoadCasualSetup(); }, {0.8f, 0.3f, 0.53f, 30, 0.35f}},
        {[&] { panel.LoadNormalSetup(); }, {0.8f, 0.3f, 0.54f, 30, 0.4f}},
        {[&] { panel.LoadProSetup(); }, {0.8f, 0.3f, 0.54f, 30, 0.5f}},
    };
    for (const auto& [press, expected] : presets) {
        press();
        ExpectValues(panel.Sliders(), expected, "preset");
    }
    ExpectValues(SetupValues::From(car), kStandard, "car untouched");
    // Absent keys show that a preset is only a proposal: until SaveSetup, neither the car nor the
    // preferences take it.
    EXPECT_FALSE(PlayerPrefs::HasKey("custombrakebalance"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PhysicsLevel"));
}

TEST_F(SetupPanelTest, SaveAppliesStoresAndCloses) {
    // A count rather than a flag, so that closing the panel twice would also fail.
    int closed = 0;
    game::SetupHooks::SetExitCarSetups([&] { ++closed; });
    VehicleController& car = Spawn(MakeTemplate(std::nullopt));
    QelCarCustomSetup& panel = OpenPanel();
    panel.SetSliders(kStoredSuperstock);
    panel.SaveSetup();
    // The car takes the new values at once, without a new spawn or another frame.
    ExpectValues(SetupValues::From(car), kStoredSuperstock, "live car");
    ExpectValues(SetupValues::Load(std::nullopt, {}), kStoredSuperstock, "stored");
    EXPECT_EQ(PlayerPrefs::GetInt("PhysicsLevel"), 3);
    EXPECT_EQ(closed, 1);
}

TEST_F(SetupPanelTest, DerbySaveUsesTheCarsTypeKeys) {
    SetDerby(true);
    Spawn(MakeTemplate(3));
    QelCarCustomSetup& panel = OpenPanel();
    EXPECT_EQ(panel.derbyVehicleType, 3);
    // Type 2's values serve here only as numbers that differ from the template. The key number
    // comes from the car, which is type 3.
    panel.SetSliders(kStoredDerby2);
    panel.SaveSetup();
    ExpectValues(SetupValues::Load(3, {}), kStoredDerby2, "type 3 keys");
    EXPECT_EQ(PlayerPrefs::GetInt("DerbyPhysicsLevel3"), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("derbycustomengine3"));
    EXPECT_FALSE(PlayerPrefs::HasKey("customengine"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PhysicsLevel"));
}

// The missing car costs only the live update. Without a derby set, the values go to the superstock
// keys and wait there for the next car.
TEST_F(SetupPanelTest, WithoutAPlayerCarTheSetupIsStillStored) {
    QelCarCustomSetup& panel = OpenPanel();
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "no player car"));
    panel.SetSliders(kStoredSuperstock);
    panel.SaveSetup();
    ExpectValues(SetupValues::Load(std::nullopt, {}), kStoredSuperstock, "stored");
}

// Each stored key as the other parts of the game spell it, and the car field and slider it feeds.
struct KeyRow {
    const char* superstockKey;
    const char* derbyKey;  // derby car type 2
    float VehicleController::*field;
    // Pointers to members let one loop check each key against its own field and slider. The slider
    // pointer works on the panel because the panel derives from SetupSliders.
    float SetupSliders::*slider;
    float scale = 1;  // test values are shares, the steering angle's degrees
};

// The keys are written out as literals on purpose: a save followed by a load would still agree
// after a key was renamed, yet set-ups already stored by players would be lost.
constexpr KeyRow kKeyRows[] = {
    {"custombrakebalance", "derbycustombrakebalance2", &VehicleController::brakeBalance,
     &SetupSliders::brakeBiasSlider},
    {"customspringstiffness", "derbycustomspringstiffness2", &VehicleController::antiRoll,
     &SetupSliders::springStiffnessSlider},
    {"customhandlingbias", "derbycustomhandlingbias2", &VehicleController::handlingBias,
     &SetupSliders::handlingBiasSlider},
    {"customsteeringangle", "derbycustomsteeringangle2", &VehicleController::maxSteerAngle,
     &SetupSliders::steeringAngleSlider, 100},
    {"customengine", "derbycustomengine2", &VehicleController::forceCurveShape,
     &SetupSliders::engineSlider},
};

TEST_F(SetupPanelTest, StoredKeysAsSpelledFeedTheirFieldsAndSliders) {
    for (const bool derby : {false, true}) {
        const auto key = [derby](const KeyRow& row) {
            return derby ? row.derbyKey : row.superstockKey;
        };
        // Each row gets its own number, so keys that were swapped show up: row 0 gives 0.1 and row
        // 4 gives 0.5. The steering row gives 40, and 45 with the offset of 0.05, which is the top
        // of its range; a larger offset would go past it.
        const auto value = [](size_t row, float offset) {
            return (0.1f * static_cast<float>(row + 1) + offset) * kKeyRows[row].scale;
        };
        PlayerPrefs::DeleteAll();
        SetDerby(derby);
        for (size_t i = 0; i < std::size(kKeyRows); ++i)
            PlayerPrefs::SetFloat(key(kKeyRows[i]), value(i, 0));
        // The keys were written one by one and not through Save, so the level that puts them in
        // force has to be set here.
        PlayerPrefs::SetInt(derby ? "DerbyPhysicsLevel2" : "PhysicsLevel", 3);

        VehicleController& car = Spawn(MakeTemplate(derby ? std::optional<int>(2) : std::nullopt));
        QelCarCustomSetup& panel = OpenPanel();
        for (size_t i = 0; i < std::size(kKeyRows); ++i) {
            EXPECT_FLOAT_EQ(car.*kKeyRows[i].field, value(i, 0)) << key(kKeyRows[i]);
            EXPECT_FLOAT_EQ(panel.*kKeyRows[i].slider, value(i, 0)) << key(kKeyRows[i]);
            // Moving the slider off the loaded value makes the last check prove that SaveSetup
            // wrote the key, not that the old value was still there.
            panel.*kKeyRows[i].slider = value(i, 0.05f);
        }
        panel.SaveSetup();
        for (size_t i = 0; i < std::size(kKeyRows); ++i)
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(key(kKeyRows[i])), value(i, 0.05f))
                << key(kKeyRows[i]);
        // Both go before the derby round, whose panel must find the derby car and not the
        // superstock one; the frame lets the removal take effect.
        eng::Destroy(car.GetEntity());
        eng::Destroy(panel.GetEntity());
        RunFrames(1);
    }
}

TEST_F(SetupsTest, MenuPanelDefaultsWithoutAStoredSetup) {
    // No car is spawned, so the menu has no template to show and opens with fixed values of its
    // own.
    eng::Entity::Create("Menu").AddComponent<QelCarCustomSetupMenu>();
    RunFrames(1);
    const auto* menu = eng::Entity::FindObjectOfType<QelCarCustomSetupMenu>();
    ExpectValues(menu->Sliders(), {0.5f, 0.5f, 0.5f, 20, 0.4f}, "menu default");
}

TEST_F(SetupsTest, MenuPanelLoadsAndSavesSuperstockKeysOnly) {
    int closed = 0;
    game::SetupHooks::SetExitVehicleSetup([&] { ++closed; });
    kStoredSuperstock.Save(std::nullopt);
    PlayerPrefs::SetInt("PhysicsLevel", 1);  // the menu shows the stored keys whatever the level
    auto& menu = eng::Entity::Create("Menu").AddComponent<QelCarCustomSetupMenu>();
    RunFrames(1);
    ExpectValues(menu.Sliders(), kStoredSuperstock, "menu load");

    SetDerby(true);  // the menu never writes derby keys, even in a derby
    menu.LoadNormalSetup();
    menu.SaveSetup();
    ExpectValues(SetupValues::Load(std::nullopt, {}), {0.8f, 0.3f, 0.54f, 30, 0.4f}, "saved");
    // Saving lifts the level from 1 back to 3, so the set-up chosen in the menu is the one the
    // next superstock car takes.
    EXPECT_EQ(PlayerPrefs::GetInt("PhysicsLevel"), 3);
    for (int type = 0; type < 5; ++type)
        EXPECT_FALSE(SetupValues::HasStored(type));
    EXPECT_EQ(closed, 1);
}

// A stored set-up edited by hand or damaged: nothing the car's physics could not take reaches it.
// A value past its slider is brought to the slider's nearer end; one that is no number reads as
// the car's own value; each says so in a warning.
TEST_F(SetupsTest, StoredValuesBeyondTheirSlidersOrNotNumbersNeverReachTheCar) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* key;
        float stored;
        float VehicleController::*field;
        float expected;
        const char* warning;
    };
    // Finite values go to the nearer end: 720 becomes 45 and 0 becomes 5. Infinity has a nearer
    // end too, but it is treated like NaN and gives the template's value, 0.47 for handlingBias.
    const Case cases[] = {
        {"customengine", 1e30f, &VehicleController::forceCurveShape, 1, "is outside 0 to 1"},
        {"customengine", -3, &VehicleController::forceCurveShape, 0, "is outside 0 to 1"},
        {"customsteeringangle", 720, &VehicleController::maxSteerAngle, 45, "is outside 5 to 45"},
        {"customsteeringangle", 0, &VehicleController::maxSteerAngle, 5, "is outside 5 to 45"},
        {"custombrakebalance", nan, &VehicleController::brakeBalance, kTemplate.brakeBalance,
         "is not a number"},
        {"customhandlingbias", inf, &VehicleController::handlingBias, kTemplate.handlingBias,
         "is not a number"},
        {"customspringstiffness", -inf, &VehicleController::antiRoll, kTemplate.antiRoll,
         "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
        PlayerPrefs::DeleteAll();
        // Several cases expect the same warning text, so one captured earlier would satisfy a
        // later case if it stayed.
        eng::Log::ClearCaptured();
        // A valid set-up is stored first and then a single key is spoiled, so the level is in
        // force and the fallback is told apart from the stored value: brakeBalance must be 0.6,
        // not 0.7.
        kStoredSuperstock.Save(std::nullopt);
        PlayerPrefs::SetFloat(c.key, c.stored);
        VehicleController& car = Spawn(MakeTemplate(std::nullopt));
        EXPECT_FLOAT_EQ(car.*c.field, c.expected);
        EXPECT_TRUE(LogContains(eng::LogLevel::Warning, c.warning));
        EXPECT_TRUE(LogContains(c.key));
        eng::Destroy(car.GetEntity());
        RunFrames(1);
    }
}

}  // namespace
}  // namespace Dravo
