/*
 * Builds a small championship out of in-memory assets and drives its manager through a whole run:
 * filling the field, drawing grids, scoring, restarting, changing rounds and spawning. The fixture
 * makes the data and car templates once per test, and each test creates its own carrier entity.
 * Tests that depend on the manager having started run a frame first; the others call its methods
 * directly on the fresh component. Scene changes also need a scene loader entity, which those
 * tests create themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "game/championships/qel_championship_manager.h"
#include "game/common/car_control.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/shell_hooks.h"

namespace Vrek {
namespace {

using Manager = QelChampionshipManager;

// A championship of eight racers "Racer0" .. "Racer7" driving cars "Car0" .. "Car7", three rounds
// on scenes "R0" .. "R2", and the player's car template.
class QelChampionshipTest : public eng::testing::EngineTest {
protected:
    // This equals the length of the points table below. With the player taking one place, one of
    // the eight data racers has to stay out.
    static constexpr int kRacers = 8;

    // The scenes get empty builders, so a load can complete and be checked by scene name alone.
    // The rounds refer to them through track data: round index 1 leads to "Tracks/R1" and so to
    // scene "R1".
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* scene : {"R0", "R1", "R2", "MainMenu25"})
            eng::SceneManager::Register(scene, -1, [](eng::Scene&) {});
        auto& data = eng::Assets::CreateData<QelChampionshipData>("Championships/Test");
        data.championshipName = "Test Champs";
        for (int i = 0; i < kRacers; ++i) {
            eng::Entity& car = eng::Assets::CreateTemplate(fmt::format("Cars/Car{}", i));
            // The key is the template's address, so the lookup in Seat must receive the same
            // entity that the racer entry refers to.
            names_[&car] = {fmt::format("Racer{}", i), fmt::format("Car{}", i)};
            data.qelchampionshipRacers.emplace_back(&car, "", false);
        }
        for (int r = 0; r < 3; ++r) {
            auto& track = eng::Assets::CreateData<QelTrackData>(fmt::format("Tracks/R{}", r));
            track.scene = fmt::format("R{}", r);
            data.qelchampionshipRounds.push_back({&track, RaceType::Circuit, 3});
        }
        data.championshipPoints = {10, 8, 6, 5, 4, 3, 2, 1};
        // One flag comes from the data here, so the hooks test can tell data flags from those set
        // on the carrier.
        data.opponentsMedium = true;
        data_ = &data;
        playerCar_ = &eng::Assets::CreateTemplate("PlayerVehicles/Kit");
        names_[playerCar_.Get()] = {"Kit driver", "Kit"};
    }

    // The carrier as the browser makes it; started at the next frame.
    Manager& Create() {
        // The data is assigned after the component is added but before a frame runs, so it is in
        // place when the manager starts.
        eng::Entity& carrier = eng::Entity::Create(Manager::kCarrierName);
        Manager& manager = carrier.AddComponent<Manager>();
        manager.qelchampionshipData = data_;
        return manager;
    }

    // An empty prefsName makes the player race under the fallback "You". The lookup captures the
    // fixture, so a seat must not outlive the test, and std::map::at throws for a car that was not
    // entered in names_.
    Manager::RaceSeat Seat(std::string prefsName = "", bool withPlayer = true) {
        return {withPlayer ? playerCar_ : eng::Handle<eng::Entity>{}, std::move(prefsName), "You",
                [this](const eng::Entity& car) { return names_.at(&car); }};
    }

    // Keeps the list order, which is the field order at first and the standings order once points
    // have been set.
    static std::vector<std::string> Names(const Manager& manager) {
        std::vector<std::string> out;
        for (const QelChampionshipRacer& racer : manager.qelchampionshipRacers)
            out.push_back(racer.name);
        return out;
    }

    // Carriers refer to this same data, so a test that wants other flags changes it before the
    // carrier's first frame.
    eng::Handle<QelChampionshipData> data_;
    eng::Handle<eng::Entity> playerCar_;
    std::map<const eng::Entity*, Manager::CarNames> names_;
};

// In the first case the player drives "Car3", so Racer3 is skipped and the other seven fill the
// field ahead of "You". With no match on model or name, the places run out after Racer6 and Racer7
// is dropped.
TEST_F(QelChampionshipTest, TheFieldIsTheDataRacersLessOneThenThePlayer) {
    struct Case {
        const char* what;
        const char* playerVehicle;  // the player's car model
        const char* prefsName;
        bool withPlayer;
        std::vector<std::string> field;
    };
    // Without a player the field is still cut to seven; the free place does not go to Racer7.
    const std::vector<std::string> firstSeven = {"Racer0", "Racer1", "Racer2", "Racer3",
                                                 "Racer4", "Racer5", "Racer6"};
    const Case cases[] = {
        {"a racer in the player's model stays out",
         "Car3",
         "",
         true,
         {"Racer0", "Racer1", "Racer2", "Racer4", "Racer5", "Racer6", "Racer7", "You"}},
        {"a racer of the player's name stays out",
         "Kit",
         "Racer5",
         true,
         {"Racer0", "Racer1", "Racer2", "Racer3", "Racer4", "Racer6", "Racer7", "Racer5"}},
        {"neither: the eighth is left out",
         "Kit",
         "Ana",
         true,
         {"Racer0", "Racer1", "Racer2", "Racer3", "Racer4", "Racer5", "Racer6", "Ana"}},
        {"no player car: no model test, no player", "", "", false, firstSeven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Limits the warning check below to messages of the current case.
        eng::Log::ClearCaptured();
        names_[playerCar_.Get()].vehicleName = c.playerVehicle;
        // An AI car with no model name would match a missing player car's.
        names_[data_->qelchampionshipRacers[2].vehicle.Get()].vehicleName =
            c.withPlayer ? "Car2" : "";
        Manager& manager = Create();
        manager.AddRacersToList(Seat(c.prefsName, c.withPlayer));
        EXPECT_EQ(Names(manager), c.field);
        const auto& last = manager.qelchampionshipRacers.back();
        EXPECT_EQ(last.isPlayer, c.withPlayer);
        if (c.withPlayer) {
            EXPECT_EQ(last.vehicle, playerCar_);
        }
        // Comparing with !withPlayer checks both sides: the warning appears without a player car
        // and is absent with one.
        EXPECT_EQ(LogContains(eng::LogLevel::Warning,
                              "Could not create a player vehicle for this championship beacuse "
                              "PlayerData and/or GameVehiclesData could not be found!"),
                  !c.withPlayer);
        EXPECT_TRUE(manager.gridsAssigned);
        // The carrier has to be gone before the next case, because a later manager gives way to
        // one that is already running.
        eng::Destroy(manager.GetEntity());
        RunFrames(1);
    }
}

TEST_F(QelChampionshipTest, ALaterRoundKeepsTheFieldAndItsGrids) {
    Manager& manager = Create();
    manager.AddRacersToList(Seat());
    const auto field = Names(manager);
    const auto draw = manager.gridsIndex;
    // From index 1 on, the same call counts as a later round and must leave the list alone. The
    // new name passed below would show up in the field if it were rebuilt.
    manager.roundIndex = 1;
    eng::Random::InitState(7);
    // Peeks at the first number after seed 7, then seeds again. If the call drew even one number,
    // the draw after it would come from further along the sequence.
    const int next = eng::Random::Range(0, 1000);
    eng::Random::InitState(7);
    manager.AddRacersToList(Seat("Someone else"));
    EXPECT_EQ(Names(manager), field);
    EXPECT_EQ(manager.gridsIndex, draw);
    EXPECT_EQ(eng::Random::Range(0, 1000), next) << "no number was drawn";
}

TEST_F(QelChampionshipTest, TheGridDrawTakesSixteenDrawsAndDealsDistinctSlotsByItsTables) {
    Manager& manager = Create();
    manager.AddRacersToList(Seat());
    for (int seed = 0; seed < 50; ++seed) {
        SCOPED_TRACE(seed);
        // The shuffle works in place on the current order, so it is reset for each seed to give
        // the manager and the replica the same start.
        manager.gridsIndex = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        eng::Random::InitState(seed);
        std::array<int, 16> replica = manager.gridsIndex;
        // The upper bound is exclusive, so i = 15 can only pick itself, yet it still uses up a
        // number. Stopping at 14 would give the same order but leave the generator one draw
        // behind.
        for (int i = 0; i < 16; ++i)
            std::swap(replica[i], replica[eng::Random::Range(i, 16)]);
        // This is the seventeenth draw. The wide range makes it unlikely that a different number
        // of draws gives the same value by chance.
        const int after = eng::Random::Range(0, 1 << 20);
        eng::Random::InitState(seed);
        manager.AssignChampionshipGrids();
        EXPECT_EQ(eng::Random::Range(0, 1 << 20), after) << "sixteen draws, the last from [15, 16)";
        EXPECT_EQ(manager.gridsIndex, replica);
        std::set<int> slots[3];
        for (const QelChampionshipRacer& racer : manager.qelchampionshipRacers) {
            const int s = racer.gridsRace1;
            // Slots 0 to 7 map to the even slots 14 down to 0, and 8 to 15 map to the odd slots 15
            // down to 1. For example, s = 2 gives 10 and s = 9 gives 13, so distinct first slots
            // stay distinct.
            EXPECT_EQ(racer.gridsRace2, s < 8 ? 14 - 2 * s : 31 - 2 * s) << racer.name;
            // Race 3 swaps the two halves: slot 2 becomes 10, and slot 9 becomes 1.
            EXPECT_EQ(racer.gridsRace3, s < 8 ? s + 8 : s - 8) << racer.name;
            slots[0].insert(racer.gridsRace1);
            slots[1].insert(racer.gridsRace2);
            slots[2].insert(racer.gridsRace3);
        }
        for (const auto& round : slots)
            EXPECT_EQ(round.size(), manager.qelchampionshipRacers.size()) << "no two on a slot";
    }
}

TEST_F(QelChampionshipTest, PointsSortTheStandingsThePlayerFirstAmongEqualsOthersStable) {
    Manager& manager = Create();
    manager.AddRacersToList(Seat());
    // A second racer of a name takes the points too.
    manager.qelchampionshipRacers[6].name = "Racer1";
    // The order is settled after each call. Racer4 reaches 6 points first and moves up, so Racer2
    // stays behind it on the same 6 although it started ahead. The player passes Racer3 at 10
    // despite scoring later.
    manager.SetPointsForRacer("Racer3", 10);
    manager.SetPointsForRacer("You", 10);
    manager.SetPointsForRacer("Racer1", 8);
    manager.SetPointsForRacer("Racer4", 6);
    manager.SetPointsForRacer("Racer2", 6);
    EXPECT_EQ(Names(manager), (std::vector<std::string>{"You", "Racer3", "Racer1", "Racer1",
                                                        "Racer4", "Racer2", "Racer0", "Racer5"}));
    EXPECT_EQ(manager.GetPointsForRacer("Racer1"), 8);
    EXPECT_EQ(manager.GetPointsForRacer("Nobody"), 0);
    for (const auto& racer : manager.qelchampionshipRacers)
        EXPECT_EQ(racer.pointsRound1, racer.points) << racer.name;

    // Round index 1 writes round 2's field, and every later index round 3's.
    for (const int round : {1, 2, 5}) {
        manager.roundIndex = round;
        // Scores of 21, 22 and 25 all beat the leaders' 10, which puts Racer0 at the front. The
        // third pass also shows that the round field is overwritten: it goes from 22 to 25, not to
        // 47.
        manager.SetPointsForRacer("Racer0", 20 + round);
        const QelChampionshipRacer& racer = manager.qelchampionshipRacers.front();
        ASSERT_EQ(racer.name, "Racer0");
        EXPECT_EQ(round == 1 ? racer.pointsRound2 : racer.pointsRound3, 20 + round);
        EXPECT_EQ(racer.pointsRound1, 0);
    }
}

// A restart gives back the points of the race being repeated, once, and gives back nothing after
// the next round's load has been accepted.
TEST_F(QelChampionshipTest, ARevertTakesBackOnlyAHandedOverRound) {
    QelSceneController& loader = eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    Manager& manager = Create();
    // The hook further down reaches the manager without a reference to it, so the carrier is
    // started first.
    RunFrames(1);
    manager.AddRacersToList(Seat());
    manager.SetPointsForRacer("Racer2", 10);
    manager.RevertChampionshipPoints();
    EXPECT_EQ(manager.GetPointsForRacer("Racer2"), 0) << "the restarted race's points go back";
    // Racer2 is still at the front with 0 points, so the revert does not sort the list again; a
    // new sort would put the player first among equals.
    EXPECT_EQ(manager.qelchampionshipRacers.front().pointsRound1, 10)
        << "the round field keeps the abandoned race's value";
    manager.SetPointsForRacer("Racer2", 10);
    manager.RevertChampionshipPoints();
    // The second call has nothing left to take, so the total stays at 0 instead of falling to -10.
    manager.RevertChampionshipPoints();
    EXPECT_EQ(manager.GetPointsForRacer("Racer2"), 0) << "a second restart takes nothing more";

    manager.SetPointsForRacer("Racer2", 10);
    ASSERT_TRUE(manager.LoadNextRound());
    ShellHooks::RevertChampionshipPoints();
    EXPECT_EQ(manager.GetPointsForRacer("Racer2"), 10)
        << "a restart in the next round, before its race, keeps the total";
    // Lets the accepted load finish, so the test does not end in the middle of a scene change.
    RunFrames(3);
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(QelChampionshipTest, NextRoundRisesOnlyWhenTheLoaderTakesTheLoadAndTheLastLeaves) {
    Manager& orphan = Create();
    RunFrames(1);
    // The index may rise only together with an accepted load; otherwise a refused press would skip
    // a round.
    EXPECT_FALSE(orphan.LoadNextRound());
    EXPECT_EQ(orphan.roundIndex, 0) << "without a loader nothing happens";
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, QelSceneController::kNoLoaderWarning));

    QelSceneController& loader = eng::Entity::Create("Loader").AddComponent<QelSceneController>();
    ASSERT_TRUE(orphan.LoadNextRound());
    EXPECT_EQ(orphan.roundIndex, 1);
    EXPECT_FALSE(orphan.LoadNextRound()) << "a double press: the loader refuses the second";
    EXPECT_EQ(orphan.roundIndex, 1);
    RunFrames(3);
    // The carrier outlives the scene change, which is why the same reference can go on to the next
    // round.
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "R1");
    EXPECT_FALSE(orphan.IsFinalRound());
    ASSERT_TRUE(orphan.LoadNextRound());
    RunFrames(3);
    EXPECT_TRUE(orphan.IsFinalRound()) << "three rounds: the final at index 2";
    EXPECT_EQ(orphan.CurrentRound()->trackData->scene, "R2");

    // From here on the reference must not be used: the manager stops being current before a frame
    // has passed, and its object is gone once the menu has loaded.
    ASSERT_TRUE(orphan.LoadNextRound()) << "after the final round: to the menu";
    EXPECT_EQ(Manager::Current(), nullptr) << "the championship ends at once";
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<Manager>().empty());
    EXPECT_FALSE(loader.IsLoading());
}

TEST_F(QelChampionshipTest, PointsOutsideTheTableAreZeroWithAWarning) {
    Manager& manager = Create();
    EXPECT_EQ(manager.GetPointsForPosition(1), 10);
    EXPECT_EQ(manager.GetPointsForPosition(8), 1);
    // Positions count from 1, so position 1 reads table entry 0 and position 8 reads entry 7.
    // Positions 0 and 9 fall just outside on either side.
    for (const int position : {0, 9, -3}) {
        EXPECT_EQ(manager.GetPointsForPosition(position), 0) << position;
        EXPECT_TRUE(LogContains(eng::LogLevel::Warning,
                                fmt::format("no points for position {}", position)));
    }
}

TEST_F(QelChampionshipTest, TheFirstCarrierRunsAndAnswersTheHooksWhileItLasts) {
    data_->opponentsEasy = true;
    Manager& first = Create();
    first.opponentsHard = true;  // a flag already set stays set
    // Held by handle because the object is destroyed during the next frame, after which a plain
    // reference would dangle.
    const eng::Handle<Manager> second = &Create();
    RunFrames(1);
    EXPECT_FALSE(second) << "a later copy destroys its own object";
    EXPECT_EQ(Manager::Current(), &first);
    // Easy and medium come from the data and hard from the carrier: starting adds the data's flags
    // and clears none.
    EXPECT_TRUE(first.opponentsEasy && first.opponentsMedium && first.opponentsHard);
    const auto level = ChampionshipOpponents::Current();
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->opponentsEasy && level->opponentsMedium);

    ShellHooks::DiscardChampionship();
    EXPECT_EQ(Manager::Current(), nullptr) << "gone at once";
    EXPECT_FALSE(ChampionshipOpponents::Current().has_value());
    RunFrames(1);
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<Manager>().empty());
}

TEST_F(QelChampionshipTest, SlotsPastTheSpawnPointsTakeThePointsInSlotOrder) {
    Manager& manager = Create();
    manager.AddRacersToList(Seat());
    // Entry k is the slot of the racer at index k. The round index is 0, so the spawn reads
    // gridsRace1.
    const std::vector<int> slots = {3, 15, 0, 9, 12, 1, 7, 10};
    for (size_t k = 0; k < slots.size(); ++k)
        manager.qelchampionshipRacers[k].gridsRace1 = slots[k];
    std::map<std::string, int> placed;
    const auto spawn = [&placed](const QelChampionshipRacer& racer, int slot) {
        placed[racer.name] = slot;
    };
    manager.SpawnVehicles(16, spawn);
    for (size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(placed[manager.qelchampionshipRacers[k].name], slots[k]) << "slots as drawn";
    EXPECT_FALSE(LogContains(eng::LogLevel::Warning, "spawn points"));

    placed.clear();
    // With fewer points than slots, a car's rank among the drawn slots decides its point. Slot 9
    // has 0, 1, 3 and 7 below it and so takes point 4.
    manager.SpawnVehicles(8, spawn);
    // In slot order: 0, 1, 3, 7, 9, 10, 12, 15 take points 0 .. 7.
    const std::vector<int> expected = {2, 7, 0, 4, 6, 1, 3, 5};
    for (size_t k = 0; k < slots.size(); ++k)
        EXPECT_EQ(placed[manager.qelchampionshipRacers[k].name], expected[k]);
    // One warning covers the whole call, not one for each car that moved.
    EXPECT_EQ(std::count_if(eng::Log::Captured().begin(), eng::Log::Captured().end(),
                            [](const eng::LogEntry& entry) {
                                return entry.text.find("spawn points") != std::string::npos;
                            }),
              1);

    placed.clear();
    // By the same ranking, slots 12 and 15 come sixth and seventh counting from 0, past the last
    // point, which is 5.
    manager.SpawnVehicles(6, spawn);
    EXPECT_EQ(placed.size(), 6u) << "the cars beyond the last point stay out, never two on one";
    std::set<int> taken;
    for (const auto& [name, slot] : placed)
        EXPECT_TRUE(taken.insert(slot).second) << name;
}

}  // namespace
}  // namespace Vrek
