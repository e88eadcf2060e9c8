/*
 * Checks how a car's place on the looped path becomes a race position. A circuit turns a distance
 * into a point and a direction, a tracker moves its progress distance towards the car and turns it
 * into a completion percentage, and the rank manager sorts the cars by that percentage at
 * intervals. The tests take these stages one at a time, writing the input of each stage straight
 * into its fields. For ranks this means switching the trackers off first, as they would write
 * their own values again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using PathTest = testing::RaceTest;

// Length of one lap in metres along the rectangle's straight edges: two long sides and two short
// ones.
constexpr float kLoop = 2 * (testing::RaceTest::kSide + testing::RaceTest::kWidth);

// Compares axis by axis, so the tolerance bounds each coordinate and not the distance between the
// points.
void ExpectNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PathTest, RoutePositionsWrapRoundTheLoop) {
    WaypointCircuit& circuit = *MakePath("Path").GetEntity().GetComponent<WaypointCircuit>();
    // The length equals the sum of the straight edges, even though positions near a corner follow
    // a curve.
    EXPECT_FLOAT_EQ(circuit.Length(), kLoop);
    EXPECT_EQ(circuit.NumPoints(), static_cast<int>(RectangleNodes().size()));
    struct Case {
        float distance;
        eng::Vec3 expected;
    };
    // The loop starts at the origin, runs along +z for kSide, turns towards -x, and comes back to
    // the origin along +x. So -15 wraps to kLoop - 15, which lies 15 m before the end of the last
    // straight, at x = -15. Three full laps plus 55 land on the same point as 55.
    const std::vector<Case> cases = {
        {0, {0, 0, 0}},
        {10, {0, 0, 10}},
        {55, {0, 0, 55}},    // between nodes on a straight
        {-15, {-15, 0, 0}},  // on the last straight, reached backwards
        {kLoop, {0, 0, 0}},
        {3 * kLoop + 55, {0, 0, 55}},
        {kSide + 30, {-30, 0, kSide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(circuit.GetRoutePosition(c.distance), c.expected, 1e-2f);
    }
    // Round the corner at node 0 the curve bends, so these sit close to, not on, the corner's
    // straight lines; they must be exactly the in-loop distances they wrap to.
    ExpectNear(circuit.GetRoutePosition(-1), circuit.GetRoutePosition(kLoop - 1), 1e-4f);
    ExpectNear(circuit.GetRoutePosition(kLoop + 1), circuit.GetRoutePosition(1), 1e-4f);
    // Adding one lap to this distance still leaves -1, so the wrap has to cope with more than one
    // lap below zero.
    ExpectNear(circuit.GetRoutePosition(-kLoop - 1), circuit.GetRoutePosition(kLoop - 1), 1e-3f);
    // The wide tolerance leaves room for the bend at the corner.
    ExpectNear(circuit.GetRoutePosition(-1), {-1, 0, 0}, 0.6f);
    ExpectNear(circuit.GetRoutePosition(kLoop + 1), {0, 0, 1}, 0.6f);
}

// The three fixed points lie on different straights, so they face +z, -x and +x in turn. The last
// check asks only for unit length, whatever the direction.
TEST_F(PathTest, RoutePointsFaceAlongThePath) {
    WaypointCircuit& circuit = *MakePath("Path").GetEntity().GetComponent<WaypointCircuit>();
    ExpectNear(circuit.GetRoutePoint(55).direction, {0, 0, 1});
    ExpectNear(circuit.GetRoutePoint(kSide + 45).direction, {-1, 0, 0});
    ExpectNear(circuit.GetRoutePoint(-15).direction, {1, 0, 0});
    EXPECT_NEAR(circuit.GetRoutePoint(123.4f).direction.Magnitude(), 1, 1e-4f);
}

TEST_F(PathTest, PathOfOneNodeIsRefusedWithoutCrashing) {
    eng::Transform& node = eng::Entity::Create("Lonely").GetTransform();
    // The node stands away from the origin, so the default position expected below cannot be
    // mistaken for the node's own.
    node.SetPosition({3, 0, 4});
    WaypointCircuit& circuit = eng::Entity::Create("Path").AddComponent<WaypointCircuit>(
        std::vector<eng::Handle<eng::Transform>>{&node});
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "at least two nodes"));
    // With a length of zero there is no lap to wrap a distance into, so asking for a point must
    // still give a plain default.
    EXPECT_EQ(circuit.Length(), 0);
    ExpectNear(circuit.GetRoutePoint(12).position, {});
}

// One opponent car with its tracker, on the fixture's path. The base set-up comes first, and one
// frame runs at the end so that the tracker has started before a test changes its fields.
class ProgressTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        race_ = &MakeRace();
        car_ = &MakeCar("Car", "Opponent");
        tracker_ = car_->GetComponent<ProgressTracker>();
        RunFrames(1);
    }
    // Puts the car `along` metres ahead of its progress point (negative: behind) and runs one
    // frame, after the tracker has settled on a still car.
    float GainAfterOneFrame(float progress, float along) {
        // Speed and last position are overwritten along with the car's position, so that the jump
        // does not look like movement. The point is built with x = 0, so the progress must lie on
        // the first straight. The result is negative when the tracker moves back.
        tracker_->progressDistance = progress;
        tracker_->speed = 0;
        const eng::Vec3 at = eng::Vec3{0, 0, progress + along};
        car_->GetTransform().SetPosition(at);
        tracker_->lastPosition = at;
        RunFrames(1);
        return tracker_->progressDistance - progress;
    }
    RaceManager* race_ = nullptr;
    Statistics* car_ = nullptr;
    ProgressTracker* tracker_ = nullptr;
};

// A car ahead of its progress point pulls it forward by half the gap, so from 60 a car at 64 moves
// progress to 62. Up to 5 m behind nothing changes, but at 8 m behind progress falls back by 4.
TEST_F(ProgressTest, CarsAheadGainAndCarsFarBehindLoseHalfTheGap) {
    struct Case {
        float along;
        float gain;
    };
    for (const Case& c :
         {Case{0, 0}, Case{4, 2}, Case{-3, 0}, Case{-5, 0}, Case{-8, -4}, Case{0.5f, 0.25f}}) {
        SCOPED_TRACE(c.along);
        EXPECT_NEAR(GainAfterOneFrame(60, c.along), c.gain, 1e-3f);
    }
}

TEST_F(ProgressTest, TrackerFollowsADrivenCarAndPlacesItsLookAheadPoint) {
    ASSERT_TRUE(tracker_->target);
    EXPECT_EQ(car_->target, tracker_->target);
    EXPECT_EQ(tracker_->target->GetEntity().Name(), "Car Progress Tracker");
    for (int frame = 0; frame < 300; ++frame) {
        const float z = 0.2f * static_cast<float>(frame);  // 12 m/s along the first straight
        car_->GetTransform().SetPosition({0, 0, z});
        RunFrames(1);
    }
    // The last frame puts the car at 0.2 * 299 = 59.8 m. Closing half the gap per frame while the
    // car gains 0.2 m leaves a lag of about 0.2 m, since (0.2 + 0.2) / 2 = 0.2, well within the
    // tolerance.
    EXPECT_NEAR(tracker_->progressDistance, 59.8f, 1.5f);
    const eng::Vec3 ahead = tracker_->target->Position();
    // The target runs more than 19 m in front of the car and faces along the straight.
    EXPECT_GT(ahead.z, car_->GetTransform().Position().z + 19);
    EXPECT_NEAR(tracker_->target->Forward().z, 1, 1e-3f);
}

TEST_F(ProgressTest, CompletionRoundsAndCaps) {
    // Has to equal totalLaps, since the share in each row is turned into a distance with it.
    const float laps = 3;
    race_->totalLaps = 3;
    struct Case {
        const char* what;
        float progressShare;  // of the whole race distance
        bool finished;
        bool knockedOut;
        int lap;
        RaceType type;
        float expected;
    };
    // Completion is the share of the whole race in percent, rounded to two decimals. An unfinished
    // car stops at 99, so it cannot tie with one that did all its laps. A finished car whose lap
    // is past the last one has 100 even at a share of 0.9; flagged earlier it keeps its share, at
    // most 100, but gets 0 in a lap knockout. A knock-out gives 0 in either state.
    const std::vector<Case> cases = {
        {"half way", 0.5f, false, false, 2, RaceType::Circuit, 50},
        {"a third rounds", 1.0f / 3.0f, false, false, 2, RaceType::Circuit, 33.33f},
        {"unfinished never above 99", 1.2f, false, false, 3, RaceType::Circuit, 99},
        {"finished all laps", 0.9f, true, false, 4, RaceType::Circuit, 100},
        {"chequered early", 0.8f, true, false, 3, RaceType::Circuit, 80},
        {"chequered early, capped", 1.5f, true, false, 3, RaceType::Circuit, 100},
        {"lap knockout finished early", 0.8f, true, false, 3, RaceType::LapKnockout, 0},
        {"lap knockout winner", 1.1f, true, false, 4, RaceType::LapKnockout, 100},
        {"knocked out", 0.7f, false, true, 2, RaceType::Circuit, 0},
        {"knocked out after the flag", 1.1f, true, true, 4, RaceType::Circuit, 0},
    };
    WaypointCircuit& circuit = *tracker_->circuit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        race_->_raceType = c.type;
        car_->finishedRace = c.finished;
        car_->knockedOut = c.knockedOut;
        car_->lap = c.lap;
        tracker_->progressDistance = c.progressShare * circuit.Length() * laps;
        EXPECT_FLOAT_EQ(tracker_->ComputeRaceCompletion(*car_), c.expected);
        // Computing the completion has a side effect: the first knocked-out row starts with
        // finishedRace false and must end with it true. That is why each row writes all its flags
        // again.
        if (c.knockedOut) {
            EXPECT_TRUE(car_->finishedRace) << "a knocked-out car is out";
        }
    }
}

class RankTest : public testing::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        race_ = &MakeRace();
        for (int i = 0; i < 4; ++i)
            cars_.push_back(&MakeCar("Car" + std::to_string(i)));
        RunFrames(1);
        // Fetched after the frame and then told to count the racers, so the tests start with all
        // four cars known.
        ranks_ = RankManager::instance.Get();
        ranks_->RefreshRacerCount();
    }
    // Holds each car's completion where the test puts it (the trackers would recompute it).
    void Hold(const std::vector<float>& completion) {
        // Needs one value per car, as the vector is read by car index without a check.
        for (size_t i = 0; i < cars_.size(); ++i) {
            ProgressTracker* tracker = cars_[i]->GetComponent<ProgressTracker>();
            tracker->SetEnabled(false);
            tracker->raceCompletion = completion[i];
        }
    }
    // Lists ranks in the order of cars_, not in race order: completions of 10, 40, 20 and 30 give
    // 4, 1, 3, 2.
    std::vector<int> Ranks() const {
        std::vector<int> out;
        for (const Statistics* car : cars_)
            out.push_back(car->rank);
        return out;
    }
    RaceManager* race_ = nullptr;
    RankManager* ranks_ = nullptr;
    std::vector<Statistics*> cars_;
};

TEST_F(RankTest, RanksFollowCompletionAndTiesKeepThePreviousOrder) {
    EXPECT_EQ(ranks_->totalRacers, 4);
    EXPECT_EQ(ranks_->currentRacers, 4);
    Hold({10, 40, 20, 30});
    RunSeconds(0.6f);
    EXPECT_EQ(Ranks(), (std::vector<int>{4, 1, 3, 2}));

    Hold({50, 50, 50, 50});
    RunSeconds(1.0f);
    EXPECT_EQ(Ranks(), (std::vector<int>{4, 1, 3, 2})) << "equal completion keeps the order";

    // A lead of 0.01 takes the third car from third place to first. The other three stay tied and
    // keep their earlier order, each car it passed moving down one place.
    Hold({50, 50, 50.01f, 50});
    RunSeconds(1.0f);
    EXPECT_EQ(Ranks(), (std::vector<int>{4, 2, 1, 3}));
}

// Steps fall at about 0.1 s and 0.6 s. The checks come at roughly 0.05, 0.15, 0.55 and 0.7 s, just
// before and after each step, so a wrong interval shows up as an early or a late change. Rank 0
// means not ranked yet.
TEST_F(RankTest, RankingStepRunsFirstAfterATenthThenEveryHalfSecond) {
    Hold({10, 40, 20, 30});
    RunSeconds(0.05f);
    EXPECT_EQ(Ranks(), (std::vector<int>{0, 0, 0, 0}));
    RunSeconds(0.1f);
    EXPECT_EQ(Ranks(), (std::vector<int>{4, 1, 3, 2}));
    Hold({40, 10, 20, 30});
    RunSeconds(0.4f);
    EXPECT_EQ(Ranks(), (std::vector<int>{4, 1, 3, 2})) << "not yet the next step";
    RunSeconds(0.15f);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 4, 3, 2}));
}

TEST_F(RankTest, KnockOutsLeaveTheRankingOnlyInALapKnockout) {
    struct Case {
        RaceType type;
        int afterOne;
        int afterTwo;
    };
    for (const Case& c : {Case{RaceType::LapKnockout, 3, 2}, Case{RaceType::Circuit, 4, 4},
                          Case{RaceType::Elimination, 4, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        race_->_raceType = c.type;
        for (Statistics* car : cars_)
            car->knockedOut = false;
        // The list from the previous row is dropped and counted again after the flags are cleared.
        // The assertion makes sure the row starts from four cars.
        ranks_->racerStats.clear();
        ranks_->RefreshRacerCount();
        ASSERT_EQ(ranks_->currentRacers, 4);
        race_->KnockoutRacer(*cars_[1]);
        EXPECT_EQ(ranks_->currentRacers, c.afterOne);
        race_->KnockoutRacer(*cars_[3]);
        EXPECT_EQ(ranks_->currentRacers, c.afterTwo);
        EXPECT_EQ(ranks_->totalRacers, 4);
    }
}

TEST_F(RankTest, KnockedOutCarsDropOutOfTheLapKnockoutRanking) {
    race_->_raceType = RaceType::LapKnockout;
    Hold({10, 40, 20, 30});
    RunSeconds(0.6f);
    race_->KnockoutRacer(*cars_[3]);
    // The trackers are off, so the test itself gives the knocked-out car the completion of 0.
    Hold({10, 40, 20, 0});
    RunSeconds(0.6f);
    EXPECT_EQ(cars_[0]->rank, 3) << "last of the three still racing";
    // Last place is the last car still racing, not the knocked-out car with the lowest completion.
    EXPECT_EQ(race_->GetLastPlace(), cars_[0]);
}

TEST_F(RankTest, SecondToLastCarsLapKnocksOutTheLastCarNearTheEnd) {
    race_->_raceType = RaceType::LapKnockout;
    race_->totalLaps = 3;
    Hold({10, 40, 20, 30});
    RunSeconds(0.6f);
    // The steps below pick the leader and the third car by index, which holds only with exactly
    // this order.
    ASSERT_EQ(Ranks(), (std::vector<int>{4, 1, 3, 2}));

    cars_[1]->NewLap();  // the leader: nothing happens
    EXPECT_EQ(ranks_->currentRacers, 4);
    cars_[2]->NewLap();  // third of four, on lap 2 of 3: 3 - 2 + 3 <= 4
    EXPECT_TRUE(cars_[0]->knockedOut) << "the car in last place is out";
    EXPECT_EQ(ranks_->currentRacers, 3);
    // The car whose lap set off the knock-out stays in the race.
    EXPECT_FALSE(cars_[2]->knockedOut);
}

}  // namespace
}  // namespace Vrek
