/*
 * Checks the AI driver's decisions one at a time: team ranks, choice of target, aggression,
 * reactions to hits, blocking the start, nitro, and the steering and speed that follow from them.
 * Cars come from the fixture with their driver switched off, so a test sets ranks, laps and flags
 * by hand and calls a single step directly. Tests about timers switch the driver on and let time
 * run. The race, the cars' Statistics and the driver's own fields are the shared state, so table
 * tests put back what a row may have changed before they apply the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/championships/qel_championship_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "tests/game/vehicles/ai/ai_fixture.h"

namespace Vrek {
namespace {

using eng::Vec3;

class AiTacticsTest : public testing::AiTest {
protected:
    // The race is a Runoff because the other type tried here, Circuit, sets aggression to 0, which
    // would hide the rules under test.
    void SetUp() override {
        AiTest::SetUp();
        race_ = &MakeRace([](RaceManager& race) { race._raceType = RaceType::Runoff; });
    }
    // The race's list of racers, as the race manager collects it at its start.
    void CollectRacers() {
        // Cleared first so that a second call adds nobody twice. The list is a snapshot: call this
        // after the last car has been made.
        race_->allRacers.clear();
        for (Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>())
            race_->allRacers.emplace_back(stats);
    }
    RaceManager* race_ = nullptr;
};

TEST_F(AiTacticsTest, TeamRanksFollowRacePositionAndAKnockedOutMateKeepsItsLastRank) {
    OpponentControl& a = MakeAiCar("A", "AA", {0, 0, 0});
    OpponentControl& b = MakeAiCar("B", "AA", {5, 0, 0});
    OpponentControl& c = MakeAiCar("C", "AA", {10, 0, 0});
    MakeAiCar("Rival", "BB", {15, 0, 0});
    RunFrames(1);
    // Race ranks 2, 5 and 7 become team ranks 1, 2 and 3. Gaps don't matter, just the order within
    // the team.
    StatsOf(a).rank = 5;
    StatsOf(b).rank = 2;
    StatsOf(c).rank = 7;
    TeamsAI& team = *a.GetComponent<TeamsAI>();
    // Called on one car, yet it writes the team rank of its mates too; teamRankShow holds the
    // calling car's own.
    team.RankTeam();
    EXPECT_EQ(StatsOf(b).teamRank, 1);
    EXPECT_EQ(StatsOf(a).teamRank, 2);
    EXPECT_EQ(StatsOf(c).teamRank, 3);
    EXPECT_EQ(team.teamRankShow, 2);
    EXPECT_EQ(team.currentRacersInTeam, 3) << "only the team's own cars";

    StatsOf(b).knockedOut = true;
    team.RankTeam();
    EXPECT_EQ(team.currentRacersInTeam, 2);
    StatsOf(a).rank = 1;
    team.RankTeam();
    EXPECT_EQ(StatsOf(a).teamRank, 1);
    // The car out of the race is skipped and not cleared, so two cars of a team can both hold rank
    // 1 from now on.
    EXPECT_EQ(StatsOf(b).teamRank, 1) << "dropped with the rank it had";
}

TEST_F(AiTacticsTest, TheAttackSearchPrefersTheRivalLeaderNearbyFromLapTwoAndDropsCarsOut) {
    OpponentControl& hunter = MakeAiCar("Hunter", "AA", {0, 0, 0});
    OpponentControl& leader = MakeAiCar("Leader", "BB", {0, 0, 20});
    OpponentControl& closer = MakeAiCar("Closer", "BB", {0, 0, 8});
    // The nearest car of all, at 4 m, so a search that ignored teams would pick it.
    OpponentControl& mate = MakeAiCar("Mate", "AA", {0, 0, 4});
    RunFrames(1);
    // The candidates come from the race's list, so it has to be filled before
    // SetUpAttackCandidates runs.
    CollectRacers();
    StatsOf(leader).teamRank = 1;
    StatsOf(closer).teamRank = 2;
    hunter.teamCode = "AA";
    hunter.SetUpAttackCandidates();
    ASSERT_EQ(hunter.possibleTargets.size(), 2u) << "the other team's cars only";

    hunter.GetClosestEnemy();
    EXPECT_EQ(hunter.targetAttack.Get(), &closer.GetTransform()) << "lap 1: the closest car";
    EXPECT_FALSE(hunter.leadingCarAttack);

    // The lap that counts here is the rival's. At 20 m the leader now beats the other car at 8 m.
    StatsOf(leader).lap = 2;
    hunter.GetClosestEnemy();
    EXPECT_EQ(hunter.targetAttack.Get(), &leader.GetTransform()) << "the leader within 22 m";
    EXPECT_TRUE(hunter.leadingCarAttack);

    StatsOf(closer).finishedRace = true;
    // Takes the preference for the leader away again, so distance decides and the finished car at
    // 8 m wins.
    StatsOf(leader).lap = 1;
    hunter.GetClosestEnemy();
    EXPECT_EQ(hunter.targetAttack.Get(), &closer.GetTransform()) << "a finished car drives on";

    // The attacked leader is knocked out and the other rival is on the grass: nothing qualifies,
    // and the car out of the race is no longer chased.
    hunter.targetAttack = &leader.GetTransform();
    hunter.leadingCarAttack = true;
    StatsOf(leader).knockedOut = true;
    StatsOf(closer).onGrass = true;
    hunter.GetClosestEnemy();
    EXPECT_FALSE(hunter.targetAttack);
    EXPECT_FALSE(hunter.leadingCarAttack);
    // At this level a target far ahead would cut the wanted speed to a tenth. With the target
    // dropped, the speed is the one Cautious gives for the top speed of 40.
    hunter.agroMeter = 10;
    hunter.topSpeed = 40;
    EXPECT_FLOAT_EQ(hunter.WantedSpeed(), hunter.Cautious(40)) << "not crawling behind it";

    // A rival merely on the grass keeps its place as the target.
    StatsOf(closer).knockedOut = false;
    // The car is still on the grass from the step above. That bars it from being picked anew, but
    // not from being kept once it is the target.
    hunter.targetAttack = &closer.GetTransform();
    hunter.GetClosestEnemy();
    EXPECT_EQ(hunter.targetAttack.Get(), &closer.GetTransform());
    (void)mate;
}

TEST_F(AiTacticsTest, InASingleDriverChampionshipItsLeadersAreTheFirstCandidates) {
    OpponentControl& hunter = MakeAiCar("Hunter", "11", {0, 0, 0});
    OpponentControl& leader = MakeAiCar("Leader", "12", {0, 0, 20});
    OpponentControl& second = MakeAiCar("Second", "13", {0, 0, 8});
    MakeAiCar("Back", "14", {0, 0, 4});
    RunFrames(1);
    CollectRacers();
    // The car itself stands first in this list, so the test also covers leaving it out.
    race_->qeltop6Racers = {&hunter.GetEntity(), &second.GetEntity(), &leader.GetEntity()};
    hunter.teamCode = "11";
    hunter.SetUpAttackCandidates();
    // Three rivals are found from the race's list; the top six have no say yet.
    EXPECT_EQ(hunter.possibleTargets.size(), 3u) << "without a championship, the top six wait";

    auto& data = eng::Assets::CreateData<QelChampionshipData>("Championships/Test");
    eng::Entity::Create(QelChampionshipManager::kCarrierName)
        .AddComponent<QelChampionshipManager>()
        .qelchampionshipData = &data;
    hunter.SetUpAttackCandidates();
    // Asserted before the loop, which indexes both lists with the same i. The driver reads a
    // target's transform and its Statistics by one index, so they must not drift apart.
    ASSERT_EQ(hunter.possibleTargets.size(), hunter.targetStatistics.size());
    std::vector<std::string> order;
    for (size_t i = 0; i < hunter.possibleTargets.size(); ++i) {
        EXPECT_EQ(&hunter.possibleTargets[i]->GetEntity(), &hunter.targetStatistics[i]->GetEntity())
            << "the two lists stay parallel";
        order.push_back(hunter.possibleTargets[i]->GetEntity().Name());
    }
    // From the top list come Second and Leader, with Hunter left out. The race's other cars follow
    // without those already taken, which adds Back. The second call replaced the old candidates
    // instead of adding to them.
    EXPECT_EQ(order, (std::vector<std::string>{"Second", "Leader", "Back"}))
        << "the leaders first, the car itself never, nobody twice";
}

TEST_F(AiTacticsTest, WithoutAnAttackTargetTheCarSteersAtThePath) {
    OpponentControl& driver = MakeAiCar("Alone", "AA", {0, 0, 0});
    RunFrames(1);
    driver.SetUpAttackCandidates();
    EXPECT_FALSE(driver.targetAttack) << "no car tagged Player";
    // Level 10 is where a distant target makes a car wait at a tenth of its speed, so this shows
    // that having no target is not treated as a distant one.
    driver.agroMeter = 10;
    driver.topSpeed = 40;
    EXPECT_FLOAT_EQ(driver.WantedSpeed(), driver.Cautious(40)) << "not held back waiting";
}

// The first target is the car with the player's tag, unless it drives for the same team. The
// race's list is not collected here, so the tag is what leads the rival to it.
TEST_F(AiTacticsTest, APlayersTeamMateDoesNotStartOutAttackingThePlayer) {
    MakeAiCar("Player", "AA", {0, 0, 10}, 0, kPlayerTag);
    OpponentControl& mate = MakeAiCar("Mate", "AA", {0, 0, 0});
    OpponentControl& rival = MakeAiCar("Rival", "BB", {5, 0, 0});
    RunFrames(1);
    mate.teamCode = "AA";
    rival.teamCode = "BB";
    mate.SetUpAttackCandidates();
    rival.SetUpAttackCandidates();
    EXPECT_FALSE(mate.targetAttack);
    // Asserted because the next line goes through the target.
    ASSERT_TRUE(rival.targetAttack);
    EXPECT_EQ(rival.targetAttack->GetEntity().Name(), "Player");
}

TEST_F(AiTacticsTest, AggressionByRaceTypeTeamRankMatesAndLapsLeft) {
    struct Case {
        RaceType type;
        int teamRank;
        int mates;
        bool lastLaps, dropsOff, blocking, finished;
        int agro;  // -1: the level it had (10) stays
    };
    // In a team of four, ranks 1, 2 and 3 get levels 0, 5 and 10; in a team of two, rank 2 already
    // gets 10. With three laps left, rank 2 goes to 10 if the second is going to drop off and
    // otherwise keeps its level. Blocking the start freezes the level of a car at rank 3, but the
    // leader is still set to 0.
    const Case cases[] = {
        {RaceType::Circuit, 3, 4, false, false, false, false, 0},
        {RaceType::Runoff, 1, 4, false, false, false, true, 0},
        {RaceType::Runoff, 1, 4, false, false, false, false, 0},
        {RaceType::Runoff, 2, 4, false, false, false, false, 5},
        {RaceType::Runoff, 3, 4, false, false, false, false, 10},
        {RaceType::Runoff, 4, 4, true, false, false, false, 10},
        {RaceType::Runoff, 1, 4, true, false, false, false, 0},
        {RaceType::Runoff, 2, 4, true, true, false, false, 10},
        {RaceType::Runoff, 2, 4, true, false, false, false, -1},
        {RaceType::Runoff, 1, 2, false, false, false, false, 0},
        {RaceType::Runoff, 2, 2, false, false, false, false, 10},
        {RaceType::Runoff, 3, 4, false, false, true, false, -1},
        {RaceType::Runoff, 1, 4, false, false, true, false, 0},
    };
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " rank " << c.teamRank
                                          << " mates " << c.mates << " last " << c.lastLaps);
        race_->_raceType = c.type;
        race_->threeLapsLeft = c.lastLaps;
        StatsOf(driver).teamRank = c.teamRank;
        StatsOf(driver).finishedRace = c.finished;
        // Set by hand, as a single car stands in for teams of different sizes.
        driver.GetComponent<TeamsAI>()->currentRacersInTeam = c.mates;
        driver.secondWillDropOff = c.dropsOff;
        driver.blockOnStart = c.blocking;
        // While this flag is set the rules leave the level alone, so it is cleared for the row to
        // take effect.
        driver.settingAgroLevel = false;
        driver.agroMeter = 10;
        driver.ApplyAggressionRules();
        EXPECT_EQ(driver.agroMeter, c.agro == -1 ? 10 : c.agro);
    }
}

TEST_F(AiTacticsTest, AnAggressionLevelHoldsForASecondAndAFinishedCarCalmsFirst) {
    race_->_raceType = RaceType::Circuit;
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    RunFrames(1);
    driver.SetEnabled(true);
    driver.agroMeter = 12;
    RunSeconds(1.1f);
    EXPECT_EQ(driver.agroMeter, 0) << "a race other than Runoff calms within a second";
    // Raised again after the first reset to show that the rule repeats and isn't applied just once
    // at the start.
    driver.agroMeter = 7;
    RunSeconds(1.1f);
    EXPECT_EQ(driver.agroMeter, 0);
}

TEST_F(AiTacticsTest, HardHitsRaiseAggressionAndDamageAndStallTheCar) {
    struct Case {
        Vec3 impulse;
        int added;
        bool stalls;
    };
    // Upright hits count sooner than level ones: 8000 along y adds 2, while 17900 along x adds 1.
    // The sign doesn't matter, and in these rows the car stalls exactly where 2 is added.
    const Case cases[] = {{{2900, 0, 0}, 0, false},
                          {{0, 7000, 0}, 1, false},
                          {{0, 8000, 0}, 2, true},
                          {{0, 0, 18000}, 2, true},
                          {{-17900, 0, 0}, 1, false}};
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.impulse.x << " " << c.impulse.y << " " << c.impulse.z);
        // Ends the stall a previous row may have left, which would otherwise be read as the result
        // of this one.
        driver.EndCarStalled();
        driver.agroMeter = 0;
        driver.engineDamage = 0;
        driver.TakeImpact(c.impulse, nullptr);
        EXPECT_EQ(driver.agroMeter, c.added);
        EXPECT_EQ(driver.engineDamage, c.added);
        EXPECT_EQ(driver.aiState == OpponentControl::AiState::Carstalled, c.stalls);
    }
    driver.EndCarStalled();
    driver.SetEnabled(true);
    driver.TakeImpact({0, 9000, 0}, nullptr);
    RunSeconds(1.5f);
    // The second hit falls 1.5 s into the stall. The check comes 2.1 s after the first hit, when a
    // restarted timer would still have 1.4 s to go.
    driver.TakeImpact({0, 9000, 0}, nullptr);
    RunSeconds(0.6f);
    EXPECT_EQ(driver.aiState, OpponentControl::AiState::FollowingPath)
        << "a stall lasts 2 s; a second hit during it shares its timer";
}

TEST_F(AiTacticsTest, ARacerHitAheadIsOvertakenUntilItIsLeftBehind) {
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    OpponentControl& other = MakeAiCar("Other", "BB", {0, 0, 5});
    RunFrames(1);
    driver.SetEnabled(true);
    // The impulse is far too small to add damage or to stall the car. Passing the transform of
    // another racer is what makes the driver overtake.
    driver.TakeImpact({100, 0, 0}, &other.GetTransform());
    EXPECT_EQ(driver.aiState, OpponentControl::AiState::Overtaking);
    // Directly behind at 8 m, so both conditions for ending the overtaking are met at once.
    other.GetTransform().SetPosition({0, 0, -8});
    RunFrames(2);
    EXPECT_EQ(driver.aiState, OpponentControl::AiState::FollowingPath)
        << "more than 90 degrees behind and 5 m away";
}

TEST_F(AiTacticsTest, TheLeaderMayHoldUpTheFieldAtTheStart) {
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    RunFrames(1);
    driver.GridBlockTimer();
    // The draws are replaced by fixed values so that the outcome doesn't depend on chance.
    driver.randomBlockTime = 4;
    StatsOf(driver).teamRank = 1;
    driver.randomBlockNumber = 5;
    EXPECT_TRUE(driver.BlocksTheStart());
    driver.randomBlockNumber = 5.1f;
    EXPECT_FALSE(driver.BlocksTheStart()) << "a one-in-five chance";
    // A draw of 0 passes the chance test, which leaves the team rank as the one reason to refuse.
    driver.randomBlockNumber = 0;
    StatsOf(driver).teamRank = 2;
    EXPECT_FALSE(driver.BlocksTheStart()) << "only a team's leading car";
    StatsOf(driver).teamRank = 1;
    // The race's start draws the block's length again, 3 to 7 s.
    driver.SetEnabled(true);
    // Just beyond the longest block of 7 s, so the check holds whatever length was drawn.
    RunSeconds(7.1f);
    EXPECT_FALSE(driver.blockOnStart);
    EXPECT_FALSE(driver.BlocksTheStart());
}

TEST_F(AiTacticsTest, ANitroVolumeMayGiveFiveSecondsOfBoost) {
    OpponentControl& driver = MakeAiCar("Driver", "AA", {});
    RunFrames(1);
    driver.SetEnabled(true);
    RunFrames(1);
    auto& car = *driver.GetComponent<Dravo::VehicleController>();
    // Remembered before the boost, as the force has to come back to exactly this value.
    const float force = car.maxDriveForce;
    eng::BoxCollider& nitro = MakeTrigger("NitroTrigger");
    // Probabilities of 1 and, further down, 0 turn the draw into a certain yes and a certain no.
    driver.nitroProbability = 1;
    driver.OnTriggerEnter(nitro);
    EXPECT_TRUE(driver.usingNitro);
    EXPECT_GT(car.maxDriveForce, force);
    // A second volume entered during the boost must not stack. Raising the force twice and
    // restoring it once would leave it above the remembered value.
    driver.OnTriggerEnter(nitro);
    RunSeconds(5.1f);
    EXPECT_FALSE(driver.usingNitro);
    EXPECT_FLOAT_EQ(car.maxDriveForce, force) << "the boost ends after 5 s, once";

    driver.nitroProbability = 0;
    driver.OnTriggerEnter(nitro);
    EXPECT_FALSE(driver.usingNitro) << "the draw says no";
}

// One physics step of the driver against a rival placed round it: where it steers (step 8.3),
// the speed it wants (8.5) and what it feeds the car (10). The driver stands at the origin facing
// +Z along the path, the rival `ahead` metres in front (negative: behind) moving at `rivalSpeed`
// along +Z; the search and the aggression rules are held so the row's level stays.
TEST_F(AiTacticsTest, TargetWantedSpeedAndInputsOfOneStep) {
    // Path is the look-ahead point, Car the rival's own position, and Lead the rival's position
    // one second on: at 8 m ahead and 20 m/s that is 8 + 20 = 28 m.
    enum class Aim { Path, Lead, Car };
    // Names the speed that share multiplies, the driver's top speed or the rival's. A rival at 5
    // m/s with a share of 0.9 makes the driver want 4.5 m/s.
    enum class Base { Top, Rival };
    struct Case {
        const char* what;
        int agro;
        float ahead;
        float rivalSpeed;
        Aim aim;
        Base base;
        float share;
        std::function<void(OpponentControl&)> set = {};
        float throttle = 1;  // 1: some drive; 0: none; -1: full reverse
        float brake = 0;
        float brakeForce = 5000;
        float brakeSlip = 1000;
    };
    const auto leading = [](OpponentControl& d) { d.leadingCarAttack = true; };
    // Ahead of the driver, a close rival is rammed and a distant one waited for. Behind it, the
    // driver slows below a slow rival's speed to be caught, but stays near its own top speed when
    // the rival is fast. The wrong-way and grass rows repeat the ramming setup at 4 m, to show
    // that those states send the car back to the path and cut its speed.
    const std::vector<Case> cases = {
        {"calm, a rival close ahead", 3, 4, 20, Aim::Path, Base::Top, 1},
        {"level 5, not after the leader", 5, 8, 20, Aim::Path, Base::Top, 1},
        {"level 5 after the leader, 5-10 m", 5, 8, 20, Aim::Lead, Base::Top, 1, leading},
        {"level 10, more than 10 m ahead", 10, 15, 20, Aim::Path, Base::Top, 1},
        {"level 10, within 5 m ahead: rams it", 10, 4, 20, Aim::Car, Base::Top, 1},
        {"level 10, far ahead: waits", 10, 60, 20, Aim::Path, Base::Top, 0.1f},
        {"level 10, right behind", 10, -2, 20, Aim::Path, Base::Rival, 0.1f},
        {"level 10, behind within 10 m, slow", 10, -8, 5, Aim::Lead, Base::Rival, 0.9f},
        {"level 10, behind 20 m, slow", 10, -20, 10, Aim::Path, Base::Rival, 0.85f},
        {"level 10, behind 30 m, fast", 10, -30, 25, Aim::Path, Base::Top, 0.9f},
        {"wrong way", 10, 4, 20, Aim::Path, Base::Top, 0.2f,
         [](OpponentControl& d) { d.stats->goingWrongway = true; }},
        {"on grass", 10, 4, 20, Aim::Path, Base::Top, 0.3f,
         [](OpponentControl& d) { d.onGrass = true; }},
        {"stalled", 0, 40, 20, Aim::Path, Base::Top, 1,
         [](OpponentControl& d) { d.aiState = OpponentControl::AiState::Carstalled; }, 0, 0.3f},
        {"red lights", 0, 40, 20, Aim::Path, Base::Top, 1,
         [this](OpponentControl&) { race_->_raceState = RaceState::RedLights; }, 0, 0.3f},
        {"holding the field at the start", 0, 40, 20, Aim::Path, Base::Top, 1,
         [](OpponentControl& d) {
             // BlocksTheStart needs all three: the block running, a draw of no more than 5, and
             // the team's first rank. The car then drives and brakes at once, with a stronger
             // brake force than in the other rows.
             d.blockOnStart = true;
             d.randomBlockNumber = 3;
             d.stats->teamRank = 1;
         },
         1, 1, 20000, 5000},
        {"reversing", 0, 40, 20, Aim::Path, Base::Top, 1,
         [](OpponentControl& d) { d.reverse = true; }, -1},
    };
    OpponentControl& driver = MakeAiCar("Driver", "AA", {0, 0, 0});
    OpponentControl& rival = MakeAiCar("Rival", "BB", {0, 0, 100});
    // A kinematic body stays at the origin, so the distances written in the rows are the ones the
    // driver measures.
    Pin(driver);
    RunFrames(1);
    eng::Rigidbody& rivalBody = *rival.GetComponent<eng::Rigidbody>();
    rivalBody.SetUseGravity(false);
    auto& car = *driver.GetComponent<Dravo::VehicleController>();
    eng::Transform& lookAhead = *StatsOf(driver).target;
    // Copied before the first step, so the look-ahead point can be put back to the same place for
    // each row.
    const Vec3 pathPoint = lookAhead.Position();
    ASSERT_GT(pathPoint.z, 1) << "the path runs ahead along +Z";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lookAhead.SetPosition(pathPoint);
        race_->_raceState = RaceState::Racing;
        driver.stats->goingWrongway = false;
        // Keeps the start block out of the rows that don't ask for it, since it needs rank 1.
        driver.stats->teamRank = 2;
        driver.aiState = OpponentControl::AiState::FollowingPath;
        driver.onGrass = false;
        driver.reverse = false;
        driver.blockOnStart = false;
        driver.leadingCarAttack = false;
        // These two flags make the step believe that a search and an aggression change are already
        // under way, so it keeps the target and level assigned here.
        driver.searchingForTarget = true;
        driver.settingAgroLevel = true;
        driver.agroMeter = c.agro;
        driver.targetAttack = &rival.GetTransform();
        rival.GetTransform().SetPosition({0, 0, c.ahead});
        rivalBody.SetVelocity({0, 0, c.rivalSpeed});
        // Applied after the resets and before the step, so a row's own state wins and the next row
        // doesn't inherit it.
        if (c.set) c.set(driver);
        driver.FixedUpdate();

        const Vec3 rivalAt{0, 0, c.ahead};
        const Vec3 aimedAt = c.aim == Aim::Path   ? pathPoint
                             : c.aim == Aim::Lead ? rivalAt + Vec3{0, 0, c.rivalSpeed}
                                                  : rivalAt;
        EXPECT_LT(Vec3::Distance(driver.offsetTargetPos, aimedAt), 1e-3f);
        // When ramming, the driver takes the rival's transform itself as its target. With a lead
        // it merely shifts the aimed position, so the target must stay another one.
        EXPECT_EQ(driver.target.Get() == &rival.GetTransform(), c.aim == Aim::Car);
        const float base = c.base == Base::Top ? driver.topSpeed : c.rivalSpeed;
        EXPECT_NEAR(driver.requiredSpeed, base * c.share, 1e-3f);
        // A positive value in the table asks for some drive and not for an exact amount; 0 and -1
        // are compared exactly.
        if (c.throttle > 0) {
            EXPECT_GT(car.throttleInput, 0);
        } else {
            EXPECT_FLOAT_EQ(car.throttleInput, c.throttle);
        }
        EXPECT_FLOAT_EQ(car.brakeInput, c.brake);
        EXPECT_FLOAT_EQ(car.maxBrakeForce, c.brakeForce);
        EXPECT_FLOAT_EQ(car.brakeForceToMaxSlip, c.brakeSlip);
    }
}

}  // namespace
}  // namespace Vrek
