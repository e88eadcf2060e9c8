/*
 * Drives one car's lap, node, timing, wrong-way and stranded logic by calling its methods
 * directly, then reads the outcome from the car, the race and the stored preferences. The first
 * fixture builds a three-lap race with a player and a finish-line trigger, and runs one frame
 * before a test touches them. Tests that depend on a timer run frames for it; the others call
 * NewLap, OnTriggerExit or RegisterNodes by hand. Best laps are stored per scene, so those tests
 * register two scenes and load them instead. The stranded tests reuse the first fixture and leave
 * the car on its roof for a little less or more than three seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/player_prefs.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using eng::PlayerPrefs;

class StatisticsTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        race_ = &MakeRace([](RaceManager& race) { race.totalLaps = 3; });
        player_ = &MakeCar("Player", "Player");
        finish_ = &MakeTrigger("FinishLine");
        RunFrames(1);
    }
    // As if the car had reached every node of the lap.
    static void ReachAllNodes(Statistics& car) {
        // Assigning the vector's own size keeps one flag per path node.
        car.passednodes.assign(car.passednodes.size(), true);
        car.passedAllNodes = true;
    }
    RaceManager* race_ = nullptr;
    Statistics* player_ = nullptr;
    eng::BoxCollider* finish_ = nullptr;
};

TEST_F(StatisticsTest, StartsOnLapOneWithThePathsNodes) {
    EXPECT_EQ(player_->lap, 1);
    EXPECT_EQ(player_->path.size(), RectangleNodes().size());
    EXPECT_EQ(player_->passednodes.size(), player_->path.size());
    EXPECT_EQ(player_->lastPassedNode, player_->path.front());
}

TEST_F(StatisticsTest, LapsCountOnLeavingTheFinishLineOncePerBlock) {
    player_->OnTriggerExit(*finish_);
    EXPECT_EQ(player_->lap, 1) << "the last node was not reached";
    EXPECT_TRUE(player_->lapTrigger) << "but the line is blocked all the same";

    ReachAllNodes(*player_);
    // The first crossing started the block, so 11.5 s is still inside it. The 0.7 s further down
    // makes 12.2 s, and lapTrigger is clear by then only if the ignored second crossing did not
    // start the 12 s again.
    RunSeconds(11.5f);
    ReachAllNodes(*player_);
    player_->OnTriggerExit(*finish_);
    EXPECT_EQ(player_->lap, 1) << "a second crossing inside 12 s is ignored";

    RunSeconds(0.7f);
    EXPECT_FALSE(player_->lapTrigger);
    ReachAllNodes(*player_);
    // The block is over and the nodes are marked, so the trigger's name is the one thing left that
    // can refuse this lap. A trigger named "Finish" is then accepted too, not just "FinishLine".
    player_->OnTriggerExit(*MakeTrigger("Wall").GetComponent<eng::BoxCollider>());
    EXPECT_EQ(player_->lap, 1) << "only the finish line counts";
    player_->OnTriggerExit(*MakeTrigger("Finish").GetComponent<eng::BoxCollider>());
    EXPECT_EQ(player_->lap, 2);
    EXPECT_FALSE(player_->passednodes.back()) << "the next lap starts with no nodes reached";
}

TEST_F(StatisticsTest, NodesAreReachedInOrderAndTheLastOneCompletesTheLap) {
    const int count = static_cast<int>(player_->path.size());
    for (int i = 0; i < count; ++i) {
        // Reach is measured from the tracker's target, so the target is moved onto each node and
        // the car stays where it is.
        player_->target->SetPosition(player_->path[i]->Position());
        player_->RegisterNodes();
        EXPECT_EQ(player_->passedAllNodes, i == count - 1) << i;
    }
    EXPECT_EQ(player_->currentNodeNumber, 0) << "wraps after the last node";
    // On completing the lap the last passed node is the one before the final node. On a path of
    // four nodes that is path[2], not path[3].
    EXPECT_EQ(player_->lastPassedNode, player_->path[count - 2]);

    player_->target->SetPosition({5000, 0, 0});
    player_->RegisterNodes();
    EXPECT_EQ(player_->currentNodeNumber, 0) << "a node out of reach is not registered";
}

TEST_F(StatisticsTest, FlagsFollowTheLeaderAndTheFieldFinishesBehindIt) {
    race_->totalLaps = 6;
    Statistics& leader = MakeCar("Leader");
    RunFrames(1);
    // Calling NewLap directly skips the node check and the 12 s block. The car starts on lap 1, so
    // two calls bring it to lap 3 of 6, one short of the three-laps flag.
    for (int i = 0; i < 2; ++i)
        leader.NewLap();
    EXPECT_EQ(leader.lap, 3);
    EXPECT_FALSE(race_->threeLapsLeft);
    leader.NewLap();
    EXPECT_TRUE(race_->threeLapsLeft) << "lap 4 of 6";
    leader.NewLap();
    leader.NewLap();
    EXPECT_EQ(leader.lap, 6);
    EXPECT_TRUE(race_->whiteFlag) << "the first car on its last lap";
    EXPECT_FALSE(race_->chequeredFlag);
    leader.NewLap();
    EXPECT_TRUE(leader.finishedRace);
    EXPECT_TRUE(race_->chequeredFlag);

    // The player has driven one lap of six, yet finishes here because the leader has already
    // brought out the chequered flag.
    player_->NewLap();
    EXPECT_EQ(player_->lap, 2);
    EXPECT_TRUE(player_->finishedRace) << "everyone finishes at the next crossing";
    leader.NewLap();
    EXPECT_EQ(leader.lap, 7) << "no laps after the finish";
}

TEST_F(StatisticsTest, LapTimesAndTheBestLapOfTheRace) {
    race_->raceStarted = true;
    // The laps take 20, 25 and 15 s, so the best goes 20, 20, 15 and the total reaches 60.
    RunSeconds(20);
    player_->NewLap();
    EXPECT_NEAR(player_->prevLapCounter, 20, 0.05f);
    EXPECT_NEAR(player_->bestLapCounter, 20, 0.05f);
    EXPECT_EQ(player_->lapTimeCounter, 0);
    RunSeconds(25);
    player_->NewLap();
    EXPECT_NEAR(player_->bestLapCounter, 20, 0.05f) << "a slower lap keeps the best";
    RunSeconds(15);
    player_->NewLap();
    EXPECT_NEAR(player_->bestLapCounter, 15, 0.05f);
    EXPECT_EQ(player_->bestLapTime, RaceManager::FormatTime(player_->bestLapCounter));
    EXPECT_NEAR(player_->totalTimeCounter, 60, 0.1f);
}

class BestLapTest : public testing::RaceTest {
protected:
    // The same track in two time-of-day variants, as scenes of their own.
    void SetUp() override {
        RaceTest::SetUp();
        for (const char* scene : {"Oval", "OvalNight"}) {
            // The builder runs when the scene is loaded, so each variant gets a race and a player
            // of its own.
            eng::SceneManager::Register(scene, -1, [this](eng::Scene&) {
                MakeRace([](RaceManager& race) { race.raceStarted = true; });
                MakeCar("Player", "Player");
            });
        }
    }
    float DriveLap(float seconds) {
        RunSeconds(seconds);
        // Looked up by tag for each lap, because a pointer kept across a Load would still mean the
        // car of the earlier scene.
        Statistics* player = eng::Entity::FindWithTag("Player")->GetComponent<Statistics>();
        player->NewLap();
        // Returns the time the game measured rather than the seconds asked for, so that the stored
        // value can be compared with it exactly.
        return player->prevLapCounter;
    }
    void Load(const char* scene) {
        eng::SceneManager::LoadScene(scene);
        RunFrames(2);
    }
};

TEST_F(BestLapTest, PlayersBestLapIsKeptPerSceneVariant) {
    Load("Oval");
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTimeFloatOval"));
    const float first = DriveLap(30);
    // Each scene has two keys, one for the formatted text and one for the seconds as a float. Both
    // have to change together when the best lap does.
    EXPECT_EQ(PlayerPrefs::GetString("BestTimeOval"), RaceManager::FormatTime(first));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatOval"), first);

    DriveLap(40);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatOval"), first) << "slower lap";
    const float faster = DriveLap(20);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatOval"), faster);
    EXPECT_EQ(PlayerPrefs::GetString("BestTimeOval"), RaceManager::FormatTime(faster));

    Load("OvalNight");
    const float night = DriveLap(35);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatOvalNight"), night);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("BestTimeFloatOval"), faster) << "day keeps its own";
}

TEST_F(BestLapTest, AiLapsStoreNothing) {
    Load("Oval");
    Statistics& ai = MakeCar("Ai");
    RunSeconds(10);
    ai.NewLap();
    EXPECT_FALSE(PlayerPrefs::HasKey("BestTimeFloatOval"));
    // The AI car still keeps a best lap of its own in memory; it just does not reach the
    // preferences.
    EXPECT_GT(ai.bestLapCounter, 0);
}

TEST_F(StatisticsTest, WrongWayNeedsTheReverseHeadingAndSpeed) {
    eng::Rigidbody& body = player_->GetEntity().AddComponent<eng::Rigidbody>();
    body.SetUseGravity(false);
    struct Case {
        float yaw;
        float speed;
        bool wrongWay;
    };
    // The velocity points along +Z in each row while the car's yaw changes. The rows place the
    // heading limit between 90 and 125 degrees and the speed limit between 0.5 and 5.
    for (const Case& c : {Case{180, 5, true}, Case{125, 5, true}, Case{90, 5, false},
                          Case{180, 0.5f, false}, Case{0, 5, false}}) {
        SCOPED_TRACE(c.yaw);
        // Timer, flag and position carry over from the row before, where the car has moved for 100
        // frames, so each row puts them back.
        player_->wrongwayTimer = 0;
        player_->goingWrongway = false;
        player_->GetTransform().SetPosition({0, 0, 0});
        player_->GetTransform().SetEulerAngles({0, c.yaw, 0});
        body.SetVelocity({0, 0, c.speed});
        // Ten checks add ten frames of time: past the 0.1 s threshold after about 7.
        RunFrames(100);
        EXPECT_EQ(player_->goingWrongway, c.wrongWay);
        EXPECT_EQ(player_->wrongwayTimer > 0, c.wrongWay);
    }
}

class StrandedTest : public StatisticsTest {
protected:
    void Roll(float seconds) {
        player_->GetTransform().SetLocalEulerAngles({0, 0, 180});
        RunSeconds(seconds);
    }
};

TEST_F(StrandedTest, RightingItselfInTimeStartsTheCountAgain) {
    race_->raceStarted = true;
    // Two rolls of 2.8 s add up to 5.6 s, so the car escapes the three-second limit only if being
    // upright for one frame clears the timer.
    Roll(2.8f);
    EXPECT_GT(player_->reviveTimer, 2.5f);
    player_->GetTransform().SetLocalEulerAngles({0, 0, 0});
    RunFrames(1);
    EXPECT_EQ(player_->reviveTimer, 0);
    Roll(2.8f);
    EXPECT_FALSE(player_->knockedOut);
}

TEST_F(StrandedTest, ThreeSecondsOnTheRoofStopsTheRaceAndTowsTheCar) {
    race_->raceStarted = true;
    Statistics& record =
        *MakeCarTemplate("Champ/Rec", "Opponent", "A", "Rec").GetComponent<Statistics>();
    // The record is a separate object that is matched to the car by racer name, so the names must
    // agree before the car is knocked out.
    record.racerDetails.racerName = player_->racerDetails.racerName;
    race_->racerList.emplace_back(&record);
    Roll(3.1f);
    EXPECT_TRUE(player_->knockedOut);
    EXPECT_TRUE(race_->redLightsUI) << "a stoppage is requested";
    EXPECT_TRUE(record.knockedOut) << "the championship record follows by name";
    EXPECT_EQ(race_->infieldPointNumber, 1);
    const eng::Vec3 at = player_->GetTransform().Position();
    EXPECT_NEAR(at.x, -50, 1e-3f);
    EXPECT_NEAR(at.y, 0.1f, 1e-3f);
    EXPECT_NEAR(at.z, 50, 1e-3f);
}

TEST_F(StrandedTest, GivingUpIsHeldBackWhileNoStoppageIsPossible) {
    struct Case {
        const char* what;
        std::function<void(RaceManager&, Statistics&)> set;
    };
    const std::vector<Case> cases = {
        {"red lights off", [](RaceManager& r, Statistics&) { r.dontUseRedLights = 1; }},
        {"already red", [](RaceManager& r, Statistics&) { r._raceState = RaceState::RedLights; }},
        {"finished", [](RaceManager&, Statistics& s) { s.finishedRace = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*race_, *player_);
        // A count that starts again at 3 s has about 0.1 s on it after 3.1 s. The car stays on its
        // roof between rows, so the remainder grows to roughly 0.2 and 0.3 s, still below the 0.5
        // s checked here.
        Roll(3.1f);
        EXPECT_FALSE(player_->knockedOut);
        EXPECT_LT(player_->reviveTimer, 0.5f) << "tested again three seconds later";
        race_->dontUseRedLights = 0;
        race_->_raceState = RaceState::Racing;
        player_->finishedRace = false;
    }
    Roll(3.1f);
    EXPECT_TRUE(player_->knockedOut) << "given up at the first test after the hold ends";
}

// A retired player leaves the race at the next frame whatever the lights; a stoppage is asked for
// only where one can start.
TEST_F(StrandedTest, RetiringGivesUpAtTheNextFrameInEveryState) {
    struct Case {
        const char* what;
        int dontUseRedLights;
        RaceState state;
        bool stoppageAskedFor;
    };
    for (const Case& c : {Case{"racing", 0, RaceState::Racing, true},
                          Case{"under red lights", 0, RaceState::RedLights, false},
                          Case{"with red lights off", 1, RaceState::Racing, false}}) {
        SCOPED_TRACE(c.what);
        // Each row needs a new race, since being knocked out is not undone. TearDown comes first
        // so that the calls stay paired with the ones the test framework makes around the body,
        // and SetUp gives race_ and player_ new values.
        TearDown();
        SetUp();
        race_->raceStarted = true;
        race_->dontUseRedLights = c.dontUseRedLights;
        race_->_raceState = c.state;
        player_->retired = true;
        RunFrames(1);
        EXPECT_TRUE(player_->knockedOut);
        EXPECT_TRUE(race_->raceCompleted) << "EndRace followed";
        // The tow is done within this single frame, unlike the one after a lap knockout, which
        // comes 2.5 s later.
        EXPECT_EQ(race_->infieldPointNumber, 1) << "towed";
        EXPECT_EQ(race_->StoppagePending(), c.stoppageAskedFor);
    }
}

TEST_F(StrandedTest, InALapKnockoutTheStrandedCarIsKnockedOut) {
    race_->_raceType = RaceType::LapKnockout;
    Roll(3.1f);
    EXPECT_TRUE(player_->knockedOut);
    EXPECT_TRUE(player_->finishedRace);
    EXPECT_EQ(race_->infieldPointNumber, 0) << "no tow from the stranded check";
}

TEST_F(StrandedTest, ForcedWrongWayRespawnCountsAsStranded) {
    // The car is upright here, so the forced respawn and the flag set by hand are what make it
    // count as stranded.
    race_->forceWrongwayRespawn = true;
    player_->goingWrongway = true;
    player_->wrongwayTimer = 1;  // keeps the check's verdict while the car stands
    player_->interval = 1000000;
    RunSeconds(3.1f);
    EXPECT_TRUE(player_->knockedOut);
}

}  // namespace
}  // namespace Vrek
