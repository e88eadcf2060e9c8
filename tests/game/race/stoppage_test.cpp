/*
 * Runs a whole race of eight cars and checks what RaceManager does to it: red-light stoppages,
 * knockouts, tows to the infield, timed eliminations, ghost cars and the name tags over the AI
 * cars. The fixture builds the race, drives it through the countdown and hands it over in the
 * Racing state with green lamps, so the frames in a test count from there. Time advances in fixed
 * steps of 1/64 s, which lets tests name the exact frame on which something changes. Fake input
 * and driver components record or show what the race did to them. The ghost and name-tag fixtures
 * extend the same race, and tests that need a new one for each row of a table reset the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/race/ghost_vehicle.h"
#include "game/race/racer_name.h"
#include "game/race/start_light_control.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using testing::FakeAiDriver;
using testing::FakePlayerInput;
using Lamps = StartLightControl::Lamps;

// A race under way on the test track: the player, seven AI cars, the start lights, and frames
// of 1/64 s so every timer lands exactly on its boundaries.
class StoppageTest : public testing::RaceTest {
protected:
    // A power of two is exact in binary floating point, so 96 steps add up to 1.5 s with no
    // rounding error. A step such as 1/60 could reach a limit one frame early or late.
    static constexpr float kStep = 1.0f / 64.0f;
    static constexpr int kIgnoreCollision = 8;

    void SetUp() override {
        RaceTest::SetUp();
        Build();
    }
    // A fresh engine with the same race, for one row of a table.
    void Restart() {
        // The reset ends the life of the old cars, so ai_ must be emptied before Build appends
        // seven more. Build assigns the single pointers again, but a reference that a test took
        // before this call is no longer valid.
        eng::Engine::Reset();
        ai_.clear();
        Build();
    }
    void Build() {
        // ChangeLayer finds a layer by its name, so the name is set again on each build, after any
        // engine reset.
        eng::Layers::SetName(kIgnoreCollision, "IgnoreCollision");
        lights_ = &eng::Entity::Create("Lights").AddComponent<StartLightControl>();
        ui_ = &MakeHud();
        race_ = &MakeRace();
        player_ = &Car("Player", "Player", {0, 0, 30});
        input_ = &player_->GetEntity().AddComponent<FakePlayerInput>();
        // The AI cars stand in single file behind the player, 3 m apart, from z = 27 down to z =
        // 9.
        for (int i = 0; i < 7; ++i)
            ai_.push_back(&Car("AI " + std::to_string(i), "Opponent", {0, 0, 27.0f - 3.0f * i}));
        // From the countdown through "GO" and its text.
        ASSERT_TRUE(RunUntil([&] { return race_->raceStarted; }, 1000, kStep));
        // 70 frames are about 1.1 s.
        Step(70);
        ASSERT_EQ(race_->_raceState, RaceState::Racing);
        ASSERT_EQ(lights_->lamps, Lamps::Green);
    }

    // A car with its collider's object below its root, as the car templates have.
    Statistics& Car(const std::string& name, const std::string& tag, eng::Vec3 at) {
        Statistics& car = MakeCar(name, tag, at);
        // ChangeLayer leaves the root alone, so tests of a car's layer need this child to look at.
        eng::Entity::Create("Body", car.GetTransform());
        // No ground below the test track: the cars float where they are put.
        car.GetEntity().AddComponent<eng::Rigidbody>().SetUseGravity(false);
        return car;
    }

    void Step(int frames) { RunFrames(frames, kStep); }

    StartLightControl* lights_ = nullptr;
    RaceUI* ui_ = nullptr;
    RaceManager* race_ = nullptr;
    Statistics* player_ = nullptr;
    FakePlayerInput* input_ = nullptr;
    std::vector<Statistics*> ai_;
};

TEST_F(StoppageTest, TimelineOfAStoppage) {
    struct Row {
        int frame;  // frames of 1/64 s after the request
        RaceState state;
        Lamps lamps;
        // redLightsUI is up from the request until the red lamps go out. redLights holds from the
        // end of the delay until green, and canRev only while the lamps are dark.
        bool delay, redLights, redLightsUI, greenLightsUI, canRev;
        // Running totals from the fake input: the player is held once when red begins and released
        // once at green.
        int holds, releases;
    };
    // Delay 1.5 s = 96 frames, red 10 s = 640, dark to 13 s = 832, green flag 3 s = 192; each
    // phase ends on the first frame strictly past its limit.
    const std::vector<Row> rows = {
        {0, RaceState::Racing, Lamps::Green, true, false, true, false, false, 0, 0},
        {96, RaceState::Racing, Lamps::Green, true, false, true, false, false, 0, 0},
        {97, RaceState::RedLights, Lamps::Red, false, true, true, false, false, 1, 0},
        {737, RaceState::RedLights, Lamps::Red, false, true, true, false, false, 1, 0},
        {738, RaceState::RedLights, Lamps::Off, false, true, false, false, true, 1, 0},
        {929, RaceState::RedLights, Lamps::Off, false, true, false, false, true, 1, 0},
        {930, RaceState::Racing, Lamps::Green, false, false, false, true, false, 1, 1},
        {1122, RaceState::Racing, Lamps::Green, false, false, false, true, false, 1, 1},
        {1123, RaceState::Racing, Lamps::Green, false, false, false, false, false, 1, 1},
    };
    // Red begins at frame 97, so its 640 frames end at 737 and the lamps are dark from 738. The
    // 832 frames to green also count from 97, which gives 929 and green at 930. The green flag
    // then lasts 192 frames, to 1122.
    race_->RedLightsStart();
    int frame = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        // Frames in the table are counted from the request, so only the difference is run, for
        // example 737 - 97 = 640. The rows must therefore be in rising order. The first row runs
        // no frame and checks what the request itself changes.
        Step(row.frame - frame);
        frame = row.frame;
        EXPECT_EQ(race_->_raceState, row.state);
        EXPECT_EQ(lights_->lamps, row.lamps);
        EXPECT_EQ(race_->redLightsDelay, row.delay);
        EXPECT_EQ(race_->redLights, row.redLights);
        EXPECT_EQ(race_->redLightsUI, row.redLightsUI);
        EXPECT_EQ(race_->greenLightsUI, row.greenLightsUI);
        EXPECT_EQ(race_->canRev, row.canRev);
        EXPECT_EQ(input_->holds, row.holds);
        EXPECT_EQ(input_->releases, row.releases);
    }
    // A timer left above zero would shorten that phase of the next stoppage.
    EXPECT_EQ(race_->redLightTimer, 0);
    EXPECT_EQ(race_->greenLightTimer, 0);
    EXPECT_EQ(race_->redLightDelayTimer, 0);
}

TEST_F(StoppageTest, OneStoppageAtATime) {
    race_->RedLightsStart();
    Step(50);
    race_->RedLightsStart();  // during the delay
    Step(100);
    race_->RedLightsStart();  // under red
    // This ends at frame 1350 from the first request. One stoppage is over at 1123, and a second
    // one queued behind it would have gone red before 1350 and shown as a second hold.
    Step(1200);
    EXPECT_EQ(input_->holds, 1);
    EXPECT_EQ(input_->releases, 1);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    EXPECT_FALSE(race_->greenLightsUI);

    // Under the green flag of the last stoppage a new one may begin, and takes the flags over.
    race_->RedLightsStart();
    // Frame 940 is ten frames into the green flag, which runs from 930 to 1122.
    Step(940);
    EXPECT_TRUE(race_->greenLightsUI);
    race_->RedLightsStart();
    EXPECT_FALSE(race_->greenLightsUI);
    EXPECT_TRUE(race_->redLightsUI) << "the new request shows its red flag at once";
    // The new request gets a full delay of its own: still racing after 96 frames, red on the 97th.
    Step(96);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    Step(1);
    EXPECT_EQ(race_->_raceState, RaceState::RedLights);
    Step(1100);
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    EXPECT_EQ(input_->holds, 3);
    EXPECT_EQ(input_->releases, 3);
}

TEST_F(StoppageTest, StoppageLeavesAFinishedRaceAlone) {
    for (const RaceState state :
         {RaceState::Complete, RaceState::KnockedOut, RaceState::Replay, RaceState::Paused}) {
        SCOPED_TRACE(static_cast<int>(state));
        race_->raceCompleted = state == RaceState::Complete;
        race_->_raceState = state;
        race_->RedLightsStart();
        Step(97);
        EXPECT_EQ(lights_->lamps, Lamps::Red) << "the lamps and flags still run";
        EXPECT_TRUE(race_->redLights);
        // 97 + 833 = 930, the frame on which the lamps turn green.
        Step(833);
        EXPECT_EQ(lights_->lamps, Lamps::Green);
        EXPECT_TRUE(race_->greenLightsUI);
        EXPECT_EQ(race_->_raceState, state);
        // Runs to frame 1130, past the end of the green flag at 1123, so the next row starts with
        // no stoppage under way.
        Step(200);
    }
}

TEST_F(StoppageTest, NoPlayerCarIsSkipped) {
    eng::Destroy(player_->GetEntity());
    // Gives the destruction a frame to take effect before the request. From here on player_ and
    // input_ must not be used.
    Step(1);
    race_->RedLightsStart();
    Step(1200);
    EXPECT_EQ(race_->_raceState, RaceState::Racing) << "held and released without a player";
}

TEST_F(StoppageTest, KnockOutOutcomesByRaceType) {
    struct Case {
        RaceType type;
        RaceState state;
        // Only a lap knockout completes the race and tows the car. The other three types end in
        // the Complete state with raceCompleted still false.
        bool completed;
        bool towed;
        const char* title;
        const char* reason;
        const char* message;
    };
    const std::vector<Case> cases = {
        {RaceType::Elimination, RaceState::Complete, false, false, "ELIMINATED",
         "You were eliminated from the race.", "You eliminated."},
        {RaceType::LapKnockout, RaceState::KnockedOut, true, true, "KNOCKED OUT",
         "You were knocked out of the race.", "You knocked out."},
        {RaceType::Checkpoints, RaceState::Complete, false, false, "TIMED OUT",
         "You ran out of time.", "You timed out."},
        {RaceType::Runoff, RaceState::Complete, false, false, "TIMED OUT", "You ran out of time.",
         "You timed out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A knockout cannot be taken back, so each row gets a new race. The components are added
        // after this, since the reset replaces the player's car.
        Restart();
        race_->_raceType = c.type;
        FakeAiDriver& driver = player_->GetEntity().AddComponent<FakeAiDriver>();
        auto& physics = player_->GetEntity().AddComponent<Dravo::VehicleController>();
        race_->KnockoutRacer(*player_);
        race_->KnockoutRacer(*player_);  // a second call while the tow waits
        EXPECT_TRUE(player_->knockedOut);
        EXPECT_TRUE(player_->finishedRace);
        EXPECT_EQ(race_->_raceState, c.state);
        EXPECT_EQ(race_->raceCompleted, c.completed);
        EXPECT_EQ(ui_->failTitle->GetText(), c.title);
        EXPECT_EQ(ui_->failReason->GetText(), c.reason);
        EXPECT_EQ(ui_->racingUI.raceInfo->GetText(), c.message);
        EXPECT_FALSE(input_->IsEnabled());
        EXPECT_FALSE(physics.IsEnabled()) << "the player's car stops driving";
        EXPECT_TRUE(driver.IsEnabled());
        EXPECT_EQ(player_->GetEntity().Layer(), 0) << "the car's root keeps its layer";
        EXPECT_EQ(player_->GetTransform().Find("Body")->GetEntity().Layer(), kIgnoreCollision);
        // The tow is due after 2.5 s, which is 160 frames. At 159 it has not happened, and at 161
        // it has.
        Step(159);
        EXPECT_EQ(race_->infieldPointNumber, 0);
        Step(2);
        EXPECT_EQ(race_->infieldPointNumber, c.towed ? 1 : 0) << "towed 2.5 s later, once";
        // Time enough for a second tow to show, had the repeated call started one.
        Step(200);
        EXPECT_EQ(race_->infieldPointNumber, c.towed ? 1 : 0);
        EXPECT_FALSE(player_->towed) << "the tow is done";
    }
}

TEST_F(StoppageTest, KnockingOutAnAiCarLeavesTheRaceRunning) {
    auto& physics = ai_[0]->GetEntity().AddComponent<Dravo::VehicleController>();
    Statistics& record =
        *MakeCarTemplate("Champ/Rec", "Opponent", "A", "Rec").GetComponent<Statistics>();
    // The record is tied to the car by racer name alone, so it has to carry the same one.
    record.racerDetails.racerName = ai_[0]->racerDetails.racerName;
    race_->racerList.emplace_back(&record);
    race_->showRaceInfoMessages = true;
    race_->_raceType = RaceType::Elimination;
    race_->KnockoutRacer(*ai_[0]);
    EXPECT_EQ(ui_->racingUI.raceInfo->GetText(), "AI 0 eliminated.");
    EXPECT_EQ(ui_->failTitle->GetText(), "") << "the knocked-out panel is the player's";
    race_->showRaceInfoMessages = false;
    race_->KnockoutRacer(*ai_[1]);
    // These 200 frames, about 3.1 s, also let the first car's message run out. An empty text
    // therefore shows that the second knockout wrote nothing.
    Step(200);
    EXPECT_EQ(ui_->racingUI.raceInfo->GetText(), "") << "no message when they are off";
    EXPECT_EQ(race_->_raceState, RaceState::Racing);
    EXPECT_TRUE(physics.IsEnabled()) << "only the player's car physics is switched off";
    EXPECT_TRUE(record.knockedOut) << "its championship record follows by name";
    EXPECT_FALSE(ai_[2]->knockedOut);
}

TEST_F(StoppageTest, TowsTakeTheNextInfieldPointAndWrapHigher) {
    // Four infield points and six tows: the fifth and sixth start again from the first, lifted.
    std::vector<Statistics*> cars(ai_.begin(), ai_.begin() + 5);
    cars.push_back(player_);
    const std::vector<eng::Vec3> expected = {{-50, 0.1f, 50}, {-50, 0.1f, 60}, {-50, 0.1f, 70},
                                             {-50, 0.1f, 80}, {-50, 2.1f, 50}, {-50, 2.1f, 60}};
    // The node gives the towed car its rotation; the position comes from the infield point.
    const eng::Transform& node = *race_->pathContainer->Children().at(3);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        // A moving car would roll off its infield point, so the tow has to stop it as well as
        // place it.
        cars[i]->GetComponent<eng::Rigidbody>()->SetVelocity({5, 0, 5});
        race_->RespawnRacer(cars[i]->GetTransform(), &node, 3);
        EXPECT_LT(eng::Vec3::Distance(cars[i]->GetTransform().Position(), expected[i]), 1e-3f);
        EXPECT_LT(eng::Quat::Angle(cars[i]->GetTransform().Rotation(), node.Rotation()), 1e-2f);
        EXPECT_EQ(cars[i]->GetComponent<eng::Rigidbody>()->Velocity().Magnitude(), 0);
    }
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "start again from the first, 2 m higher"));
    // Towed at a later stoppage, the car takes the next point again.
    EXPECT_FALSE(cars[0]->towed);
    race_->RespawnRacer(cars[0]->GetTransform(), &node, 3);
    // The counter keeps rising and does not wrap. The seventh tow leaves it at 7, while the point
    // used is found by wrapping round the four: the fifth tow takes the first point again, at 2.1
    // m instead of 0.1 m.
    EXPECT_EQ(race_->infieldPointNumber, 7);
}

TEST_F(StoppageTest, TowsNeedAStartedRace) {
    race_->raceStarted = false;
    race_->RespawnRacer(ai_[0]->GetTransform(), nullptr, 3);
    race_->EndRaceSpawn(ai_[1]->GetTransform());
    // EndRaceSpawn acts only after 160 frames, so the test waits longer than that before it reads
    // the counter.
    Step(200);
    EXPECT_EQ(race_->infieldPointNumber, 0);
    EXPECT_FALSE(ai_[0]->towed);
}

TEST_F(StoppageTest, TowWithoutANodeOrOnItsNoseSetsTheCarUprightAlongItsHeading) {
    struct Case {
        const char* what;
        eng::Vec3 euler;
        float expectedYaw;
    };
    // With the nose straight up or down the car's forward axis has no horizontal part, so the
    // heading cannot be read from it alone. Those two rows expect a yaw of 0, the others the yaw
    // they began with.
    const std::vector<Case> cases = {
        {"on its roof facing east", {0, 90, 180}, 90},
        {"nose up, belly to the north", {-90, 0, 0}, 0},
        {"nose down, roof to the south", {90, 0, 0}, 0},
        {"rolled onto its side facing west", {0, 270, 90}, 270},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Statistics& car = Car(std::string("Tow ") + c.what, "Opponent", {});
        car.GetTransform().SetEulerAngles(c.euler);
        // Rows alternate between the two ways to tow: RespawnRacer acts at once, while
        // EndRaceSpawn needs 161 frames to get past its 2.5 s wait. Each way gets one row with the
        // nose vertical.
        if (i % 2 == 0) {
            race_->RespawnRacer(car.GetTransform(), nullptr, 3);
        } else {
            race_->EndRaceSpawn(car.GetTransform());
            Step(161);
        }
        const eng::Transform& at = car.GetTransform();
        EXPECT_GT(at.Up().y, 0.999f) << "upright";
        // Adding 360 before the remainder brings a negative yaw into range, so -90 becomes 270.
        EXPECT_NEAR(std::fmod(at.EulerAngles().y + 360.0f, 360.0f), c.expectedYaw, 0.5f);
    }
}

TEST_F(StoppageTest, EliminationsTakeTheLastCarStillRacing) {
    race_->_raceType = RaceType::Elimination;
    race_->eliminationTime = 30;
    race_->eliminationCounter = 30;
    const RankManager& ranks = *RankManager::instance;
    // The race type was changed after the race was built, so the list is filled by hand with the
    // cars in the scene.
    race_->eliminationList.clear();
    for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        race_->eliminationList.emplace_back(car);
    ASSERT_EQ(ranks.currentRacers, 8);
    // The field in a fixed order: the player leads, then the AI cars by number.
    const auto order = [&] {
        std::vector<Statistics*> field{player_};
        field.insert(field.end(), ai_.begin(), ai_.end());
        return field;
    }();
    // Standing along the first straight, where the trackers measure them in this order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->GetTransform().SetPosition({0, 0, 150.0f - 10.0f * static_cast<float>(i)});

    std::vector<std::string> eliminated;
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE(round);
        // 30 s is 1920 frames. After 1919 there must be no new elimination, and the next frame
        // must bring exactly one. The exact step keeps this true through all seven rounds.
        Step(30 * 64 - 1);
        EXPECT_EQ(eliminated.size(), static_cast<size_t>(round));
        Step(1);
        for (Statistics* car : order) {
            // Names are added once and in the order the cars go out. That order is what the list
            // is compared with at the end.
            if (car->knockedOut && std::find(eliminated.begin(), eliminated.end(),
                                             car->racerDetails.racerName) == eliminated.end())
                eliminated.push_back(car->racerDetails.racerName);
        }
        ASSERT_EQ(eliminated.size(), static_cast<size_t>(round + 1)) << "one car every 30 s";
    }
    const std::vector<std::string> expected = {"AI 6", "AI 5", "AI 4", "AI 3",
                                               "AI 2", "AI 1", "AI 0"};
    EXPECT_EQ(eliminated, expected) << "each elimination falls on a different car";
    EXPECT_FALSE(player_->knockedOut);
    EXPECT_TRUE(player_->finishedRace) << "the last car left is the player: he has won";
    EXPECT_EQ(race_->eliminationList.size(), 1u);
    // 40 s is longer than one elimination period, so another elimination would have come due by
    // now.
    Step(40 * 64);
    EXPECT_FALSE(player_->knockedOut) << "no elimination once only one car races";
}

TEST_F(StoppageTest, LastPlaceOfAnEmptyFieldIsNone) {
    RankManager& ranks = *RankManager::instance;
    // There are two ways to have no last place: here the ranking has no entries, and further down
    // it has entries but each car is knocked out. Both must give a null pointer.
    ranks.racerStats.clear();
    ranks.currentRacers = 0;
    EXPECT_EQ(race_->GetLastPlace(), nullptr);
    ranks.RefreshRacerCount();
    for (Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        car->knockedOut = true;
    EXPECT_EQ(race_->GetLastPlace(), nullptr) << "every car is out";
}

TEST_F(StoppageTest, ChangeLayerReachesEveryDepthButTheRoot) {
    eng::Entity& root = eng::Entity::Create("Root");
    eng::Entity& child = eng::Entity::Create("Child", root.GetTransform());
    eng::Entity& grandchild = eng::Entity::Create("Grandchild", child.GetTransform());
    RaceManager::ChangeLayer(root.GetTransform(), "IgnoreCollision");
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(child.Layer(), kIgnoreCollision);
    EXPECT_EQ(grandchild.Layer(), kIgnoreCollision);
    // An unknown name is logged as an error and the layers stay as they were.
    RaceManager::ChangeLayer(root.GetTransform(), "No Such Layer");
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "no layer named 'No Such Layer'"));
    EXPECT_EQ(child.Layer(), kIgnoreCollision);
}

TEST_F(StoppageTest, DisableRacerInputKeepsThePlayersOwnInput) {
    FakeAiDriver& playerDriver = player_->GetEntity().AddComponent<FakeAiDriver>();
    FakeAiDriver& aiDriver = ai_[0]->GetEntity().AddComponent<FakeAiDriver>();
    FakePlayerInput& aiInput = ai_[0]->GetEntity().AddComponent<FakePlayerInput>();
    // Both cars have a driver and a player input, so a different result can only come from which
    // car is passed in.
    RaceManager::DisableRacerInput(player_->GetEntity());
    RaceManager::DisableRacerInput(ai_[0]->GetEntity());
    EXPECT_FALSE(playerDriver.IsEnabled());
    EXPECT_TRUE(input_->IsEnabled());
    EXPECT_FALSE(aiDriver.IsEnabled());
    EXPECT_FALSE(aiInput.IsEnabled());
}

// Gives the player's car something to copy. Its three material slots share one Material, so a
// ghost that changed the shared paint instead of its own would change the player's car too.
class GhostTest : public StoppageTest {
protected:
    // The player's car dressed in a shared paint, on a one-slot and a two-slot renderer.
    void Dress() {
        paint_ = &eng::Assets::CreateData<eng::Material>("Paint", "Paint", "Standard");
        paint_->SetColor({1, 0, 0, 1});
        eng::Entity& body = player_->GetTransform().Find("Body")->GetEntity();
        body.AddComponent<eng::MeshRenderer>(paint_);
        eng::Entity& trim = eng::Entity::Create("Trim", body.GetTransform());
        trim.AddComponent<eng::MeshRenderer>().SetSharedMaterials({paint_, paint_});
    }
    static std::vector<eng::MeshRenderer*> Renderers(const eng::Entity& car) {
        return car.GetComponentsInChildren<eng::MeshRenderer>(true);
    }
    eng::Handle<eng::Material> paint_;
};

TEST_F(GhostTest, GhostIsATransparentCopyOutOfTheRace) {
    Dress();
    for (const char* shader : {"", "Ghostly"}) {
        SCOPED_TRACE(shader);
        race_->ghostShader = shader;
        race_->CreateGhostVehicle(player_->GetEntity());
        eng::Entity& ghost = *race_->activeGhostCar;
        EXPECT_EQ(ghost.Name(), "Ghost");
        EXPECT_EQ(ghost.Tag(), "Untagged");
        // The ghost starts at the origin even though the car it copies stands at z = 30.
        EXPECT_EQ(ghost.GetTransform().Position().Magnitude(), 0);
        EXPECT_EQ(ghost.GetTransform().Find("Body")->GetEntity().Layer(), kIgnoreCollision);
        EXPECT_FALSE(ghost.GetComponent<FakePlayerInput>()->IsEnabled());
        // With no ghostShader named, the ghost is expected to fall back to Transparent/Diffuse.
        const std::string expected = *shader != 0 ? shader : "Transparent/Diffuse";
        int materials = 0;
        for (eng::MeshRenderer* renderer : Renderers(ghost)) {
            for (const eng::Material* material : renderer->GetMaterials()) {
                EXPECT_EQ(material->Shader(), expected) << "both branches take the same shader";
                EXPECT_FLOAT_EQ(material->GetColor().a, 0.3f);
                ++materials;
            }
        }
        // One slot on the body and two on the trim. The count also shows that the loops above did
        // visit the materials.
        EXPECT_EQ(materials, 3);
    }
    // The second ghost replaces the first, and a frame is run so that the old one is gone before
    // the count.
    RunFrames(1);
    int ghosts = 0;
    for (const Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        ghosts += car->GetEntity().Name() == "Ghost" ? 1 : 0;
    EXPECT_EQ(ghosts, 1) << "a new ghost replaces the old one";
    // The car the ghost was made from keeps its own look.
    EXPECT_EQ(paint_->Shader(), "Standard");
    EXPECT_FLOAT_EQ(paint_->GetColor().a, 1);
    for (const eng::MeshRenderer* renderer : Renderers(player_->GetEntity())) {
        // Compares the slots themselves, so it fails if the player's renderer was given a copy of
        // the paint, even one that looks the same.
        for (const auto& slot : renderer->SharedMaterials())
            EXPECT_EQ(slot, paint_);
    }
    EXPECT_EQ(player_->GetTransform().Find("Body")->GetEntity().Layer(), 0);
    EXPECT_TRUE(input_->IsEnabled());
}

TEST_F(GhostTest, GhostMaterialGoesOnEverySlot) {
    Dress();
    eng::Material& ghostly = eng::Assets::CreateData<eng::Material>("GhostPaint", "GhostPaint");
    race_->useGhostMaterial = true;
    race_->ghostMaterial = &ghostly;
    race_->CreateGhostVehicle(player_->GetEntity());
    int slots = 0;
    for (const eng::MeshRenderer* renderer : Renderers(*race_->activeGhostCar)) {
        for (const auto& slot : renderer->SharedMaterials()) {
            // The ghost material is used as it is and not copied, so the address has to match.
            EXPECT_EQ(slot.Get(), &ghostly);
            ++slots;
        }
    }
    EXPECT_EQ(slots, 3);
    for (const eng::MeshRenderer* renderer : Renderers(player_->GetEntity())) {
        for (const auto& slot : renderer->SharedMaterials())
            EXPECT_EQ(slot, paint_);
    }
}

// The ghost at the end of each lap: a first or faster lap is kept and replayed, a slower one
// brings the kept lap back, an equal one changes nothing; the recording starts afresh after each.
TEST_F(GhostTest, EachLapKeepsTheBestAndTheGhostReplaysIt) {
    GhostVehicle& recorder = player_->GetEntity().AddComponent<GhostVehicle>();
    recorder.record = true;
    // Keeps the race open for as many laps as the table has.
    player_->infiniteLaps = true;
    struct Lap {
        const char* what;
        // Against the best so far: 60 is the first lap, 50 beats it, 70 is slower and brings back
        // the lap of 50, and the last 50 only equals it, so the ghost stays as it is.
        float seconds;
        int states;
        int kept;  // states of the kept best lap after it
        bool newGhost;
        int ghostStates;  // of the ghost made
    };
    const Lap laps[] = {{"first", 60, 5, 5, true, 5},
                        {"faster", 50, 3, 3, true, 3},
                        {"slower", 70, 7, 3, true, 3},
                        {"equal", 50, 4, 3, false, 3}};
    for (const Lap& lap : laps) {
        SCOPED_TRACE(lap.what);
        // Empties the current recording but not the kept best lap: the slower row still finds the
        // three states of the faster one.
        recorder.ClearValues();
        RecordedCarState marked;
        // The x position carries the lap's state count as a mark, so the first state of a ghost
        // tells which lap it replays. After the slower lap it reads 3, not 7.
        marked.Position = {static_cast<float>(lap.states), 0, 0};
        // No frame runs inside the table loop, so the recorder adds no states to the ones put in
        // here.
        for (int i = 0; i < lap.states; ++i)
            recorder.vehicleState.push_back(marked);
        const eng::Entity* before = race_->activeGhostCar.Get();
        // Set by hand in place of driving for that long; NewLap takes the lap's time from this
        // counter.
        player_->lapTimeCounter = lap.seconds;
        player_->NewLap();
        EXPECT_EQ(recorder.vehicleStateCache.size(), static_cast<size_t>(lap.kept));
        EXPECT_EQ(race_->activeGhostCar.Get() != before, lap.newGhost);
        EXPECT_EQ(recorder.vehicleState.empty(), lap.newGhost) << "cleared after the ghost step";
        const auto* ghost = race_->activeGhostCar->GetComponent<GhostVehicle>();
        ASSERT_NE(ghost, nullptr);
        EXPECT_TRUE(ghost->play);
        EXPECT_FALSE(ghost->record);
        ASSERT_EQ(ghost->vehicleState.size(), static_cast<size_t>(lap.ghostStates));
        EXPECT_EQ(ghost->vehicleState[0].Position.x, static_cast<float>(lap.ghostStates));
    }
    RunFrames(1, kStep);
    const eng::Entity& ghost = *race_->activeGhostCar;
    EXPECT_EQ(ghost.GetComponent<Statistics>(), nullptr) << "the ghost takes no part in the race";
    EXPECT_EQ(ghost.GetComponent<ProgressTracker>(), nullptr);
    // The ghost has three states to play, so ten more frames are enough to reach its end.
    Step(10);
    EXPECT_FALSE(race_->activeGhostCar) << "gone once its lap is played";
}

TEST_F(GhostTest, ALapTooLongToKeepLeavesNoGhost) {
    GhostVehicle& recorder = player_->GetEntity().AddComponent<GhostVehicle>();
    recorder.record = true;
    player_->infiniteLaps = true;
    const size_t fit = GhostVehicle::kMaxLapBytes / sizeof(GhostVehicle::VehicleState);
    // The loop runs fit + 1 times. The last state no longer fits, so it sets lapTooLong and the
    // recording stays at fit states.
    for (size_t i = 0; i <= fit; ++i)
        recorder.FixedUpdate();
    EXPECT_TRUE(recorder.lapTooLong);
    EXPECT_EQ(recorder.vehicleState.size(), fit);
    player_->lapTimeCounter = 60;
    player_->NewLap();
    // This would be the first lap and so the best one, but a recording that was cut short must not
    // become a ghost.
    EXPECT_FALSE(race_->activeGhostCar);
    EXPECT_TRUE(recorder.vehicleState.empty());
    EXPECT_FALSE(recorder.lapTooLong) << "the next lap is recorded again";
}

TEST_F(GhostTest, OnlyATimeTrialGivesThePlayersCarAGhostRecorder) {
    for (const RaceType type : {RaceType::TimeTrial, RaceType::Circuit, RaceType::Runoff}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Clears away the race built by the fixture, so race_, player_ and the other members must
        // not be used in this test. It finds its player by tag instead.
        eng::Engine::Reset();
        eng::Entity& car = MakeCarTemplate("Cars/Ghostly", kPlayerTag, "A", "Ghostly");
        MakeRace([&](RaceManager& r) {
            r._raceType = type;
            r.playerCar = &car;
            r.totalRacers = 1;
        });
        RunFrames(1, kStep);
        const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
        ASSERT_NE(player, nullptr);
        const auto* recorder = player->GetComponent<GhostVehicle>();
        EXPECT_EQ(recorder != nullptr, type == RaceType::TimeTrial);
        EXPECT_TRUE(recorder == nullptr || recorder->record);
    }
}

// The name tags over the AI cars, the player at (0, 0, 30) facing along +Z.
class RacerNameTest : public StoppageTest {
protected:
    RacerName& Tag(Statistics& car, RacerName::DisplayMode mode) {
        eng::Entity& tag = eng::Entity::Create("Tag");
        auto& names = tag.AddComponent<RacerName>();
        names.displayMode = mode;
        // Position, name and distance become the tag's children in that order. They and the target
        // are set before Initialize is called.
        for (auto* text : {&names.racerPosition, &names.racerName, &names.racerDistance})
            *text = &eng::Entity::Create("Line", tag.GetTransform()).AddComponent<eng::TextMesh>();
        names.target = &car.GetTransform();
        names.Initialize();
        return names;
    }
    // The car placed so that its tag stands `ahead` metres in front of the player.
    static void PlaceAhead(Statistics& car, float ahead) {
        // The tag floats 1.5 m above and 0.5 m in front of its car, and this takes both off again.
        // For 12.9 m the car goes to z = 42.4 and the tag stands at (0, 0, 42.9), level with the
        // player.
        car.GetTransform().SetPosition({0, -1.5f, 30 + ahead - 0.5f});
    }
    static bool Shown(const RacerName& tag) {
        // The first line, the position, stands for the whole tag.
        return tag.GetTransform().GetChild(0).GetEntity().ActiveSelf();
    }
};

TEST_F(RacerNameTest, TagsShowTheCarCloseAheadWhileRacing) {
    struct Case {
        const char* what;
        float ahead;
        RaceState state;
        bool shown;
    };
    const Case cases[] = {{"12.9 m ahead", 12.9f, RaceState::Racing, true},
                          {"31 m ahead", 31, RaceState::Racing, false},
                          {"behind the player", -5, RaceState::Racing, false},
                          {"under red lights", 12.9f, RaceState::RedLights, false}};
    Statistics& car = *ai_[0];
    RacerName& tag = Tag(car, RacerName::DisplayMode::AlwaysDisplay);
    car.rank = 3;
    car.racerDetails.racerName = "Ada";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceAhead(car, c.ahead);
        race_->_raceState = c.state;
        // Called directly instead of running a frame, so the rank and position set by hand are
        // what the tag reads.
        tag.Update();
        EXPECT_EQ(Shown(tag), c.shown);
        if (c.shown) {
            // The distance is cut to whole metres, not rounded: 12.9 reads 12.
            EXPECT_EQ(tag.racerDistance->Text(), "12M");
            EXPECT_EQ(tag.racerName->Text(), "Ada");
            EXPECT_EQ(tag.racerPosition->Text(), "3");
        }
    }
}

TEST_F(RacerNameTest, OnlyRankAheadShowsTheCarOnePlaceAhead) {
    player_->rank = 4;
    std::vector<RacerName*> tags;
    for (int i = 0; i < 3; ++i) {
        ai_[i]->rank = i + 1;
        // The cars are 5, 6 and 7 m ahead, all near enough to be shown, so rank alone decides. The
        // one that shows is the farthest of the three.
        PlaceAhead(*ai_[i], 5.0f + static_cast<float>(i));
        tags.push_back(&Tag(*ai_[i], RacerName::DisplayMode::OnlyRankAhead));
    }
    for (RacerName* tag : tags)
        tag->Update();
    EXPECT_FALSE(Shown(*tags[0]));
    EXPECT_FALSE(Shown(*tags[1]));
    EXPECT_TRUE(Shown(*tags[2])) << "the 3rd car, ahead of the 4th";
}

}  // namespace
}  // namespace Vrek
