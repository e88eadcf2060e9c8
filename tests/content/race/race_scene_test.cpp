#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/math/vec3.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/quick_race_manager.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/camera/camera_shake.h"
#include "game/vehicles/camera/player_camera.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

using Vrek::RaceManager;
using Vrek::RaceState;
using Vrek::Statistics;

constexpr int kSecond = 60;

// A quick race on the oval as the menu hands it over: two teams, the player in his team's second
// car, started from the grid's own control.
class RaceSceneTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
        const auto teams = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kSuperstockTeamsFolder);
        home_ = teams[2];
        away_ = teams[5];
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(home_->Name(), 1));
        eng::PlayerPrefs::SetInt("PlayerPole", 1);
    }

    // True once the race scene is up; without the two teams, as `--scene` starts it.
    bool LoadRace(const std::string& scene = "Oval", bool twoTeams = true) {
        if (twoTeams) {
            Vrek::CreateQuickRace(*home_, *away_);
            RunFrames(1);
        }
        if (!eng::SceneManager::LoadScene(scene)) return false;
        RunFrames(2);
        return static_cast<bool>(RaceManager::instance);
    }

    bool StartRace() {
        if (!eng::testing::Click("RaceHUD/GridPanel/StartRace")) return false;
        return RunUntil([] { return Race().raceStarted; }, 15 * kSecond);
    }

    // The player's own way out: pause, retire, yes.
    static bool Retire() {
        return eng::testing::Click("RaceHUD/RacePanel/Pause") &&
               eng::testing::Click("RaceHUD/PausePanel/Retire") &&
               eng::testing::Click("RaceHUD/Prompts/RetirePrompt/Accept");
    }

    static RaceManager& Race() { return *RaceManager::instance; }
    static std::string CodeOf(const Vrek::TeamsDrivers& team) {
        return team.teamschampionshipRacers[0]
            .vehicle->GetComponent<Statistics>()
            ->racerDetails.trackCode;
    }
    static Statistics& Player() {
        return *eng::Entity::FindWithTag(Vrek::kPlayerTag)->GetComponent<Statistics>();
    }

    void Tap(eng::Key key) {
        eng::Input::FeedKey(key, true);
        RunFrames(1);
        eng::Input::FeedKey(key, false);
        RunFrames(1);
    }

    // Runs `seconds` and counts the stoppages that turn the lights red meanwhile.
    int RedPhasesWithin(float seconds) {
        int phases = 0;
        bool red = Race().redLights;
        for (int i = 0; i < static_cast<int>(seconds * kSecond); ++i) {
            RunFrames(1);
            if (Race().redLights && !red) ++phases;
            red = Race().redLights;
        }
        return phases;
    }

    eng::Handle<Vrek::TeamsDrivers> home_;
    eng::Handle<Vrek::TeamsDrivers> away_;
};

// Retired under red lights, and with red lights switched off: the player is out (knocked out,
// towed, his race over) within a frame, and no second stoppage stops the field.
TEST_F(RaceSceneTest, ARetiredPlayerLeavesTheRaceAtOnceWithOrWithoutRedLights) {
    for (const bool redLightsOff : {false, true}) {
        SCOPED_TRACE(redLightsOff ? "red lights off" : "under red lights");
        TearDown();
        SetUp();
        if (redLightsOff) eng::PlayerPrefs::SetInt("DontUseRedLights", 1);
        ASSERT_TRUE(LoadRace());
        ASSERT_TRUE(StartRace());
        RunSeconds(5);
        if (!redLightsOff) {
            Race().RedLightsStart();  // an AI car given up
            ASSERT_TRUE(
                RunUntil([] { return Race()._raceState == RaceState::RedLights; }, 3 * kSecond));
        }
        ASSERT_TRUE(Retire());
        RunFrames(1);
        EXPECT_TRUE(Player().knockedOut);
        EXPECT_EQ(Race().infieldPointNumber, 1) << "towed to the infield";
        EXPECT_TRUE(Race().raceCompleted) << "EndRace followed";
        EXPECT_EQ(RedPhasesWithin(30), 0) << "no second stoppage";
        EXPECT_EQ(Race()._raceState, RaceState::Complete);
        if (redLightsOff) {
            EXPECT_FALSE(Race().redLightsUI);
        }
    }
}

// The player's car is in first place when the results are worked out: a team win, counted only
// in a race between two teams.
TEST_F(RaceSceneTest, TeamWinsCountOnlyInATwoTeamRace) {
    for (const bool twoTeams : {false, true}) {
        SCOPED_TRACE(twoTeams ? "two teams" : "a race scene on its own");
        TearDown();
        SetUp();
        ASSERT_TRUE(LoadRace("Oval", twoTeams));
        int rank = 1;
        Player().rank = rank;
        for (const auto& car : Race().allDrivers) {
            if (!car->CompareTag(Vrek::kPlayerTag)) car->GetComponent<Statistics>()->rank = ++rank;
        }
        Player().finishedRace = true;
        Race().SimulateFinishingPositions();
        EXPECT_EQ(Player().finishedRank, 1);
        EXPECT_EQ(Race().teamWins, twoTeams ? 1 : 0);
        EXPECT_EQ(eng::SaveData::Exists("TeamWins"), twoTeams);
    }
}

// A stored car of the rival team is not taken: the player races his own team's car, under its
// code.
TEST_F(RaceSceneTest, AStoredCarOfTheOtherTeamGivesThePlayerACarOfHisOwn) {
    eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(away_->Name(), 0));
    ASSERT_TRUE(LoadRace());
    EXPECT_EQ(Race().playerCar->Name(), home_->teamschampionshipRacers[0].vehicle->Name());
    EXPECT_EQ(Player().racerDetails.trackCode, CodeOf(*home_));
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "is no car of the player's team"));
    int homeCars = 0;
    for (const Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        homeCars += car->racerDetails.trackCode == CodeOf(*home_) ? 1 : 0;
    EXPECT_EQ(homeCars, 4) << "the player took a team-mate's place, not a rival's";
}

// A car towed at one stoppage can be towed at the next: each tow takes the next infield point.
TEST_F(RaceSceneTest, ACarTowedOnceCanBeTowedAgain) {
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    eng::Transform& car = Race().allDrivers.front()->GetTransform();
    Race().RespawnRacer(car, nullptr, 3);
    EXPECT_FALSE(car.GetEntity().GetComponent<Statistics>()->towed) << "the tow is done";
    Race().RespawnRacer(car, nullptr, 3);
    EXPECT_EQ(Race().infieldPointNumber, 2);
}

// Looking back (C) from the bonnet and from the high fixed view of the player's own car: the camera
// faces backwards and stands behind its marker, the way it faces, never ahead of the car's nose.
TEST_F(RaceSceneTest, LookingBackFromTheBonnetAndTheFixedViewFacesAwayBehindTheMarker) {
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    const eng::Transform& car = Player().GetTransform();
    eng::Entity& camera = *eng::Entity::Find("PlayerCamera");
    Vrek::PlayerCamera& view = *camera.GetComponent<Vrek::PlayerCamera>();
    struct Case {
        const char* marker;
        Vrek::CameraMode mode;
        int switches;  // presses of V from the view before
        float offset;
    };
    for (const Case& c : {Case{"BonnetCam", Vrek::CameraMode::BonnetCam, 1, 3.3f},
                          Case{"HighChaseCam", Vrek::CameraMode::Fixed, 2, 0.9f}}) {
        SCOPED_TRACE(c.marker);
        for (int i = 0; i < c.switches; ++i)
            Tap(eng::Key::V);
        ASSERT_EQ(view.cameraMode, c.mode);
        eng::Input::FeedKey(eng::Key::C, true);
        RunFrames(2);
        const eng::Transform& marker = *car.Find(c.marker);
        const eng::Vec3 facing = camera.GetTransform().Forward();
        EXPECT_LT(eng::Vec3::Dot(facing, car.Forward()), -0.95f) << "facing backwards";
        const eng::Vec3 fromMarker = camera.GetTransform().Position() - marker.Position();
        EXPECT_NEAR(fromMarker.Magnitude(), c.offset, 0.01f);
        EXPECT_NEAR(eng::Vec3::Dot(fromMarker, car.Forward()), -c.offset, 0.1f) << "behind it";
        eng::Input::FeedKey(eng::Key::C, false);
        RunFrames(2);
        EXPECT_LT(eng::Vec3::Distance(camera.GetTransform().Position(), marker.Position()), 0.01f)
            << "back on the marker";
    }
}

// The mirror's frame on the HUD goes with its camera: with the mirror switched off there is no
// empty frame over the track; on, both show from the start, and both go once the race is watched.
TEST_F(RaceSceneTest, TheMirrorsFrameIsShownExactlyWhileTheMirrorDraws) {
    for (const bool mirrorOn : {false, true}) {
        SCOPED_TRACE(mirrorOn ? "mirror on" : "mirror off");
        TearDown();
        SetUp();
        eng::PlayerPrefs::SetInt("RearViewEnabled", mirrorOn ? 1 : 0);
        ASSERT_TRUE(LoadRace());
        const eng::Entity& frame = eng::Entity::Find("RaceHUD")
                                       ->GetTransform()
                                       .Find("RacePanel/RearViewMirror")
                                       ->GetEntity();
        const eng::Camera& mirror =
            *Player().GetTransform().Find("RearViewMirror")->GetComponent<eng::Camera>();
        EXPECT_FALSE(frame.ActiveSelf()) << "on the grid";
        ASSERT_TRUE(StartRace());
        EXPECT_EQ(mirror.IsEnabled(), mirrorOn);
        EXPECT_EQ(frame.ActiveSelf(), mirrorOn);
        Race().watchingRace = true;
        RunFrames(1);
        EXPECT_FALSE(mirror.IsEnabled());
        EXPECT_FALSE(frame.ActiveSelf());
    }
}

// A stall after a hard hit ends by itself, also once the race has switched the player's controls
// off (as at a knock-out, a retirement or the finish), and the HUD stops saying so.
TEST_F(RaceSceneTest, AStallEndsByItselfWithThePlayersInputSwitchedOff) {
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    auto& input = *Player().GetComponent<Dravo::VehicleStandardInput>();
    const eng::Text& stalled = *Vrek::RaceUI::instance->vehicleUI.stalledText;
    input.TakeImpact(25000, 0, 0, 10);
    input.SetEnabled(false);
    RunFrames(1);
    ASSERT_TRUE(input.carStalled);
    EXPECT_EQ(stalled.GetText(), "You've Stalled!");
    RunSeconds(1.9f);
    EXPECT_TRUE(input.carStalled) << "2 to 3 s";
    RunSeconds(1.2f);
    EXPECT_FALSE(input.carStalled);
    EXPECT_EQ(stalled.GetText(), "");
}

// A strong hit shakes the player camera briefly and leaves it where its view puts it; a light one
// and a hit while the race is watched do not.
TEST_F(RaceSceneTest, AStrongHitShakesThePlayerCameraForAMoment) {
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    auto& input = *Player().GetComponent<Dravo::VehicleStandardInput>();
    eng::Entity& camera = *eng::Entity::Find("PlayerCamera");
    const Vrek::CameraShake& shake = *camera.GetComponent<Vrek::CameraShake>();
    ASSERT_EQ(input.cameraShakeFeedback.Get(), &shake);
    input.TakeImpact(1900, 0, 0, 2);
    EXPECT_FALSE(shake.Shaking()) << "below 20";
    input.TakeImpact(0, 0, 9000, 8);
    RunFrames(1);
    EXPECT_TRUE(shake.Shaking());
    RunSeconds(0.5f);
    EXPECT_FALSE(shake.Shaking());
    Race().watchingRace = true;
    input.TakeImpact(0, 0, 9000, 8);
    EXPECT_FALSE(shake.Shaking()) << "no shake while the race is watched";
}

// A custom set-up stored with values no slider gives (huge, or no number at all): the player's car
// still races on sane values, and its speed reads as a number.
TEST_F(RaceSceneTest, ADamagedStoredSetupStillGivesACarThatDrives) {
    eng::PlayerPrefs::SetInt("PhysicsLevel", 3);
    eng::PlayerPrefs::SetFloat("custombrakebalance", 0.8f);
    eng::PlayerPrefs::SetFloat("customspringstiffness", std::numeric_limits<float>::quiet_NaN());
    eng::PlayerPrefs::SetFloat("customhandlingbias", -1e30f);
    eng::PlayerPrefs::SetFloat("customsteeringangle", std::numeric_limits<float>::infinity());
    eng::PlayerPrefs::SetFloat("customengine", 3e38f);
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    const auto& car = *Player().GetComponent<Dravo::VehicleController>();
    EXPECT_FLOAT_EQ(car.forceCurveShape, 1);
    EXPECT_FLOAT_EQ(car.handlingBias, 0);
    EXPECT_FLOAT_EQ(car.antiRoll, car.defaultAntiRoll) << "no number: the car's own";
    EXPECT_FLOAT_EQ(car.maxSteerAngle, car.defaultMaxSteerAngle);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "\"customengine\""));
    RunSeconds(3);  // past GO
    eng::VirtualInput::SetAxis("Vertical", 1);
    RunSeconds(2);
    eng::VirtualInput::SetAxis("Vertical", 0);
    EXPECT_TRUE(std::isfinite(car.m_speed));
    EXPECT_GT(car.m_speed, 3) << "it drives";
    const std::string speed = Vrek::RaceUI::instance->vehicleUI.currentSpeed->GetText();
    EXPECT_NE(speed, "0 MPH");
    EXPECT_EQ(speed.substr(speed.size() - 4), " MPH");
}

// The racing texts of the race's own HUD: the standings in rank order with the player's car in
// its colour, then one indicator at a time (wrong way, the three flags, the engine light).
TEST_F(RaceSceneTest, TheHudShowsTheStandingsAndEachIndicatorWhileRacing) {
    ASSERT_TRUE(LoadRace());
    ASSERT_TRUE(StartRace());
    RunSeconds(0.6f);  // ranked
    Vrek::RaceUI& hud = *Vrek::RaceUI::instance;
    Vrek::RaceUI::RacingUI& ui = hud.racingUI;
    const Vrek::RankManager& ranks = *Vrek::RankManager::instance;
    ASSERT_EQ(ui.inRaceStandings.size(), 8u);
    for (size_t i = 0; i < ui.inRaceStandings.size(); ++i) {
        SCOPED_TRACE(i);
        const Statistics& car = *ranks.racerRanks[i].racer->GetComponent<Statistics>();
        const eng::Text& name = *ui.inRaceStandings[i].name;
        EXPECT_TRUE(name.GetEntity().ActiveInHierarchy());
        EXPECT_EQ(ui.inRaceStandings[i].position->GetText(), std::to_string(i + 1));
        EXPECT_EQ(name.GetText(), car.racerDetails.vehicleName);
        EXPECT_EQ(name.GetColor(), &car == &Player() ? ui.playerColor : ui.normalColor);
    }

    Statistics& player = Player();
    player.interval = 1000000;  // no wrong-way check of its own meanwhile
    struct Case {
        const char* what;
        std::function<void()> set;
        const eng::Image* lit;  // the one indicator shown
        std::string engineSprite;
    };
    const std::vector<Case> cases = {
        {"nothing to say", [] {}, nullptr, ui.whiteEngine},
        {"wrong way", [&] { player.goingWrongway = true; }, ui.wrongwayImage.Get(), ui.whiteEngine},
        {"white flag", [] { Race().whiteFlag = true; }, ui.whiteFlagImage.Get(), ui.whiteEngine},
        {"red flag", [] { Race().redLightsUI = true; }, ui.redFlagImage.Get(), ui.whiteEngine},
        {"green flag", [] { Race().greenLightsUI = true; }, ui.greenFlagImage.Get(),
         ui.whiteEngine},
        {"engine damaged", [] { Race().engineLightOrange = true; }, nullptr, ui.orangeEngine},
        {"engine critical",
         [] {
             Race().engineLightOrange = true;
             Race().engineLightRed = true;
         },
         nullptr, ui.redEngine},
    };
    const std::vector<const eng::Image*> indicators = {
        ui.wrongwayImage.Get(), ui.whiteFlagImage.Get(), ui.redFlagImage.Get(),
        ui.greenFlagImage.Get()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.goingWrongway = false;
        Race().whiteFlag = Race().redLightsUI = Race().greenLightsUI = false;
        Race().engineLightOrange = Race().engineLightRed = false;
        c.set();
        RunFrames(1);
        for (const eng::Image* image : indicators)
            EXPECT_EQ(image->IsEnabled(), image == c.lit);
        EXPECT_EQ(ui.wrongwayText->GetText(), c.lit == ui.wrongwayImage.Get() ? "Wrong Way!" : "");
        EXPECT_EQ(ui.engineLightImage->Sprite(), c.engineSprite);
    }
}

}  // namespace
}  // namespace content
