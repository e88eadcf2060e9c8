#include <gtest/gtest.h>

#include <string>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/ui_driver.h"
#include "game/championships/quick_race_manager.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"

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
            ASSERT_TRUE(RunUntil([] { return Race()._raceState == RaceState::RedLights; },
                                 3 * kSecond));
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

}  // namespace
}  // namespace content
