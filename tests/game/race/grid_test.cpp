/*
 * Checks how a RaceManager fills its starting grid: who gets a car, on which spawn point, under
 * which name, and what happens when cars, names or spawn points run short. Tests prepare car
 * templates and a name list, configure a race, and run a frame, in which the cars are spawned.
 * They then search the engine for Statistics components and match positions against the grid
 * points. The first group gives the race a plain list of opponents, the second puts a quick race
 * context with two teams in place beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/championships/quick_race_manager.h"
#include "game/common/car_control.h"
#include "game/race/racer_name.h"
#include "game/race/racer_pointer.h"
#include "race_fakes.h"
#include "race_fixture.h"

namespace Vrek {
namespace {

using RecordingDriver = testing::FakeAiDriver;

// Grid slots come in two sets of four, {0, 3, 4, 7} and {1, 2, 5, 6}, one for each team. The
// player belongs to team "A" and uses up one slot of its set, which leaves three for team-mates.
// The expected counts in the tests below follow from this.
class GridTest : public testing::RaceTest {
protected:
    static constexpr int kSpawnPoints = 8;

    void SetUp() override {
        RaceTest::SetUp();
        MakeFixtures();
    }
    // Back to a clean engine with the player's car and the name list, for one row of a table.
    void Restart() {
        // The reset comes first: the templates and the name list are engine assets and have to be
        // created again afterwards.
        eng::Engine::Reset();
        MakeFixtures();
    }
    void MakeFixtures() {
        // The vehicle name "Home 4" matters: the quick race tests compare it with the cars of a
        // team to find the racer whose place the player takes.
        playerCar_ = &MakeCarTemplate("PlayerVehicles/Home 4", "Player", "A", "Home 4");
        std::string names;
        // Twelve names for at most seven AI cars leave some over. The line ends alternate between
        // the Windows and the Unix form, so the list has to be split correctly with both.
        for (int i = 0; i < 12; ++i)
            names += "Driver " + std::to_string(i) + (i % 2 == 0 ? "\r\n" : "\n");
        eng::Assets::CreateData<eng::TextAsset>("RacerNames", "RacerNames", names);
    }

    eng::Entity& AiCar(const std::string& code, const std::string& vehicle) {
        eng::Entity& car = MakeCarTemplate("AIVehicles/" + vehicle, "Opponent", code, vehicle);
        car.AddComponent<RecordingDriver>();
        return car;
    }

    // The field of a race without a team context: three team-mates, then four rivals.
    std::vector<eng::Handle<eng::Entity>> SceneField() {
        std::vector<eng::Handle<eng::Entity>> cars;
        for (int i = 1; i <= 3; ++i)
            cars.emplace_back(&AiCar("A", "Home " + std::to_string(i)));
        for (int i = 1; i <= 4; ++i)
            cars.emplace_back(&AiCar("B", "Away " + std::to_string(i)));
        return cars;
    }

    RaceManager& Race(const std::function<void(RaceManager&)>& configure,
                      int spawnPoints = kSpawnPoints) {
        return MakeRace(
            [&](RaceManager& race) {
                // Defaults first, then the test's own settings, so a test can take the player's
                // car away or ask for another field size. An empty function is allowed and leaves
                // the defaults.
                race.playerCar = playerCar_;
                race.totalRacers = 8;
                if (configure) configure(race);
            },
            spawnPoints);
    }

    // Which spawn point of the test grid a car stands on; -1 for none.
    static int SpawnIndexOf(const eng::Entity& car, int spawnPoints = kSpawnPoints) {
        // Compares with the same points the test track is built from, so callers must pass the
        // number of spawn points they gave to Race. The tolerance absorbs rounding in the
        // position.
        const std::vector<eng::Vec3> grid = GridPoints(spawnPoints);
        for (size_t i = 0; i < grid.size(); ++i) {
            if (eng::Vec3::Distance(grid[i], car.GetTransform().Position()) < 1e-3f)
                return static_cast<int>(i);
        }
        return -1;
    }

    static std::set<int> SlotsOfTeam(const std::string& code) {
        std::set<int> slots;
        for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
            // The player carries code "A" too, so his slot is part of that team's set. A car off
            // the grid would add -1 and make a comparison with the expected set fail.
            if (stats->racerDetails.trackCode == code)
                slots.insert(SpawnIndexOf(stats->GetEntity()));
        }
        return slots;
    }

    static eng::Entity& Player() { return *eng::Entity::FindWithTag("Player"); }

    eng::Handle<eng::Entity> playerCar_;
};

TEST_F(GridTest, PoleDecidesTheTeamsSetAndThePlayerTakesItsFourthSlot) {
    struct Case {
        bool pole;
        std::set<int> own;
        std::set<int> rival;
    };
    std::set<int> playerSlots;
    // With pole the own team has slots 0, 3, 4 and 7, without it the other four. The order within
    // a set depends on the random seed, so twelve seeds are tried for each side.
    for (const Case& c :
         {Case{true, {0, 3, 4, 7}, {1, 2, 5, 6}}, Case{false, {1, 2, 5, 6}, {0, 3, 4, 7}}}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(::testing::Message() << "pole " << c.pole << " seed " << seed);
            Restart();
            eng::Random::InitState(seed);
            RaceManager& race =
                Race([&](RaceManager& r) { r.opponentCars = SceneField(); }, kSpawnPoints);
            // Setting the pole after the race is made is early enough, because the grid is drawn
            // up during the first frame that follows.
            race.playerPole = c.pole;
            RunFrames(1);
            EXPECT_EQ(SlotsOfTeam("A"), c.own);
            EXPECT_EQ(SlotsOfTeam("B"), c.rival);
            const auto& set = c.pole ? race.grids1 : race.grids2;
            // Index 3 is the fourth entry of the shuffled set, not the fourth spawn point. If the
            // shuffle gives {3, 7, 4, 0}, the player starts on spawn point 0.
            EXPECT_EQ(race.playerStartRank, set[3]);
            EXPECT_EQ(SpawnIndexOf(Player()), race.playerStartRank);
            if (c.pole) playerSlots.insert(race.playerStartRank);
        }
    }
    EXPECT_TRUE(playerSlots.count(0) == 1 && playerSlots.count(7) == 1)
        << "a shuffled set can put the player on the first or the last spawn point";
}

TEST_F(GridTest, RaceSizeIsClampedToTheTrack) {
    struct Case {
        int laps;
        int racers;
        int spawnPoints;
        int expectedLaps;
        int expectedRacers;
    };
    // Laps are held within 1 to 1000 and racers within 1 to the number of spawn points: 10 racers
    // on 8 points become 8, and 0 become 1. The last row has points to spare, so its 4 racers stay
    // 4 while -3 laps become 1.
    for (const Case& c : {Case{0, 8, 8, 1, 8}, Case{5000, 8, 8, 1000, 8}, Case{12, 10, 8, 12, 8},
                          Case{12, 0, 8, 12, 1}, Case{-3, 4, 16, 1, 4}}) {
        SCOPED_TRACE(::testing::Message() << c.laps << " laps, " << c.racers << " racers");
        Restart();
        RaceManager& race =
            Race([&](RaceManager& r) { r.opponentCars = SceneField(); }, c.spawnPoints);
        race.totalLaps = c.laps;
        race.totalRacers = c.racers;
        RunFrames(1);
        EXPECT_EQ(race.totalLaps, c.expectedLaps);
        EXPECT_EQ(race.totalRacers, c.expectedRacers);
    }
    // The helper holds its first argument between 1 and the second, which is the upper limit.
    EXPECT_EQ(RaceManager::SetValue(0, 8), 1);
    EXPECT_EQ(RaceManager::SetValue(9, 8), 8);
    EXPECT_EQ(RaceManager::SetValue(5, 8), 5);
}

TEST_F(GridTest, WithoutTeamContextEveryAiCarIsADriver) {
    RaceManager& race = Race([&](RaceManager& r) { r.opponentCars = SceneField(); });
    RunFrames(1);
    // Fatal, because back() below must not be called on an empty list.
    ASSERT_EQ(race.allDrivers.size(), 8u);
    // The player is added last, after the AI cars; the loop relies on that by stopping one short.
    EXPECT_TRUE(race.allDrivers.back()->CompareTag("Player"));
    for (size_t i = 0; i + 1 < race.allDrivers.size(); ++i)
        EXPECT_TRUE(race.allDrivers[i]->CompareTag("Opponent"));
    EXPECT_EQ(race.allRacers.size(), 8u);
}

TEST_F(GridTest, TeamMatesBeyondTheirSetAreLeftOutWithAWarning) {
    // Five team-mates listed first (two too many for the set) on a grid of six spawn points.
    RaceManager& race = Race(
        [&](RaceManager& r) {
            r.opponentCars = SceneField();
            // Both inserts go to the front, so the list starts Home 6, Home 5, Home 1, Home 2,
            // Home 3. The 20 racers are cut to 6, and less the player that takes just these five,
            // with no rival among them.
            r.opponentCars.insert(r.opponentCars.begin(), &AiCar("A", "Home 5"));
            r.opponentCars.insert(r.opponentCars.begin(), &AiCar("A", "Home 6"));
            r.totalRacers = 20;
        },
        6);
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "no free grid slot"));
    EXPECT_EQ(race.totalRacers, 6);
    // Six points end at index 5, and each set has one slot beyond it, 7 or 6. Three usable slots
    // remain for the own team: the player has one and two team-mates the others.
    EXPECT_EQ(eng::Entity::FindObjectsOfType<Statistics>().size(), 3u)
        << "of the five AI cars the grid takes three team-mates have a slot, one of them past "
           "the grid; and the player";
    for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>())
        EXPECT_GE(SpawnIndexOf(stats->GetEntity(), 6), 0);
}

TEST_F(GridTest, SlotsPastTheSpawnPointsLeaveTheirCarsOutButNeverThePlayer) {
    for (const bool pole : {true, false}) {
        for (const int seed : {1, 2, 3, 4, 5, 6}) {
            SCOPED_TRACE(::testing::Message() << "pole " << pole << " seed " << seed);
            Restart();
            eng::Random::InitState(seed);
            Race(
                [&](RaceManager& r) {
                    r.opponentCars = SceneField();
                    r.playerPole = pole;
                },
                6);
            RunFrames(1);
            // Five AI cars are wanted for six spawn points; those given slot 6 or 7 stay out.
            const auto cars = eng::Entity::FindObjectsOfType<Statistics>();
            // Repeated points collapse in the set, so a size equal to the number of cars proves
            // that no two share one.
            std::set<int> points;
            for (const Statistics* stats : cars) {
                const int point = SpawnIndexOf(stats->GetEntity(), 6);
                EXPECT_GE(point, 0);
                points.insert(point);
            }
            EXPECT_EQ(points.size(), cars.size()) << "one car to a spawn point";
            // The wanted field is the player, three team-mates and two rivals. The own team fills
            // its four slots, of which one is past the grid, so a team-mate drops out whichever
            // side has pole. A rival may drop out as well, leaving five or four cars.
            EXPECT_EQ(LogContains(eng::LogLevel::Warning, "past the 6 spawn points"),
                      cars.size() < 6u);
            EXPECT_NE(eng::Entity::FindWithTag("Player"), nullptr);
        }
    }
}

TEST_F(GridTest, NoPlayerCarSpawnsNothing) {
    RaceManager& race = Race([&](RaceManager& r) {
        r.opponentCars = SceneField();
        r.playerCar = nullptr;
    });
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Please add a player vehicle!"));
    // The templates carry Statistics as well, yet they are not found here; the search sees spawned
    // cars.
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<Statistics>().empty());
    EXPECT_TRUE(race.allDrivers.empty());
}

TEST_F(GridTest, RacerPreferencesNameTagAndHoldEveryCar) {
    eng::Entity& tag = eng::Assets::CreateTemplate("Race/NameTag");
    tag.AddComponent<RacerName>();
    eng::Entity& pointer = eng::Assets::CreateTemplate("Race/Pointer");
    pointer.AddComponent<RacerPointer>();
    RaceManager& race = Race([&](RaceManager& r) {
        r.opponentCars = SceneField();
        r.racerName = &tag;
        r.playerPointer = &pointer;
        r.opponentPointer = &pointer;
        r.aiDifficulty = AiDifficulty::Hard;
        r.playerName = "Kim";
    });
    RunFrames(2);
    std::set<std::string> names;
    for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
        const eng::Entity& car = stats->GetEntity();
        EXPECT_EQ(car.Name().find("(Clone)"), std::string::npos) << car.Name();
        if (car.CompareTag("Player")) {
            EXPECT_EQ(stats->racerDetails.racerName, "Kim");
            // The remaining checks concern AI cars: names from the list, the difficulty and a
            // switched-off driver.
            continue;
        }
        names.insert(stats->racerDetails.racerName);
        EXPECT_EQ(stats->racerDetails.racerName.rfind("Driver ", 0), 0u)
            << "AI names come from the list, with line ends stripped";
        const RecordingDriver* driver = car.GetComponent<RecordingDriver>();
        EXPECT_EQ(driver->difficulty, AiDifficulty::Hard);
        EXPECT_FALSE(driver->IsEnabled()) << "AI cars stand still until the start";
    }
    EXPECT_EQ(names.size(), 7u) << "no name is given twice";
    // A name is taken off the list when it is given out: 12 less 7 leaves 5.
    EXPECT_EQ(race.opponentNamesList.size(), 5u);
    EXPECT_EQ(eng::Entity::FindObjectsOfType<RacerName>().size(), 7u) << "tags on AI cars only";
    EXPECT_EQ(eng::Entity::FindObjectsOfType<RacerPointer>().size(), 8u);
    for (const RacerName* nameTag : eng::Entity::FindObjectsOfType<RacerName>())
        EXPECT_TRUE(nameTag->target_stats);
    const RacerPointer& first = *eng::Entity::FindObjectsOfType<RacerPointer>().front();
    // The pointer hangs three units above the car it follows.
    EXPECT_NEAR(first.GetTransform().Position().y, first.target->Position().y + 3, 1e-3f);
    // Without a two-team context there is no grid wait: the countdown is already running.
    EXPECT_EQ(race._raceState, RaceState::Racing);
}

TEST_F(GridTest, TooFewNamesAreGivenOutAgainWithAWarning) {
    // Created under the same path as the fixture's list, to take its place before the race reads
    // it.
    eng::Assets::CreateData<eng::TextAsset>("RacerNames", "RacerNames", "Solo\nDuo\n");
    Race([&](RaceManager& r) { r.opponentCars = SceneField(); });
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "names are given out again"));
    std::set<std::string> names;
    for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
        const std::string& name = stats->racerDetails.racerName;
        names.insert(name);
        if (stats->CompareTag("Opponent")) {
            EXPECT_TRUE(name.starts_with("Solo") || name.starts_with("Duo")) << name;
        }
    }
    // Seven AI cars share two names, so at least five of them need a number. Together with the
    // player's that makes eight different names.
    EXPECT_EQ(names.size(), 8u) << "a name given again carries a number";
    EXPECT_TRUE(names.contains("Solo 2") || names.contains("Duo 2"));
}

TEST_F(GridTest, MissingNameListKeepsTheCarsOwnNames) {
    // A bare reset instead of Restart, which would create the name list again.
    eng::Engine::Reset();
    playerCar_ = &MakeCarTemplate("PlayerVehicles/Home 4", "Player", "A", "Home 4");
    Race([&](RaceManager& r) { r.opponentCars = SceneField(); });
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "Names not found!"));
    EXPECT_FALSE(LogContains(eng::LogLevel::Warning, "given out again"))
        << "no list was given out, so none is given out again";
    for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
        if (stats->CompareTag("Opponent")) {
            // Without a list the name is built from the vehicle, for example "Away 1 driver".
            EXPECT_EQ(stats->racerDetails.racerName, stats->racerDetails.vehicleName + " driver");
        }
    }
}

TEST_F(GridTest, NodesFaceTheNextNode) {
    RaceManager& race = Race([&](RaceManager& r) { r.opponentCars = SceneField(); });
    RunFrames(1);
    const auto& nodes = race.pathContainer->Children();
    // The nodes form a closed loop and each is turned towards its successor. The directions are
    // sampled at the start, after a corner and at the closing end, where the successor is the
    // first node.
    EXPECT_NEAR(nodes[0]->Forward().z, 1, 1e-4f);
    EXPECT_NEAR(nodes[20]->Forward().x, -1, 1e-4f) << "first node of the far side";
    EXPECT_NEAR(nodes.back()->Forward().x, 1, 1e-4f) << "the last node looks at the first";
    EXPECT_EQ(race.spawnpointsInfield.size(), 4u);
}

TEST_F(GridTest, ReplaceStringRemovesEveryOccurrence) {
    EXPECT_EQ(RaceManager::ReplaceString("Car(Clone)(Clone)", "(Clone)"), "Car");
    EXPECT_EQ(RaceManager::ReplaceString("Car", "(Clone)"), "Car");
    EXPECT_EQ(RaceManager::ReplaceString("aaa", "a"), "");
    // An empty search text matches everywhere, so it has to be handled apart; the input comes back
    // unchanged.
    EXPECT_EQ(RaceManager::ReplaceString("abc", ""), "abc");
}

// Adds two teams of four racers, from which a quick race context picks the cars in place of the
// scene's opponent list. One frame is run with the context before the race is made.
class QuickRaceGridTest : public GridTest {
protected:
    TeamsDrivers& Team(const std::string& asset, const std::string& code,
                       const std::string& vehiclePrefix) {
        TeamsDrivers& team = eng::Assets::CreateData<TeamsDrivers>("Teams/" + asset, asset);
        for (int i = 1; i <= 4; ++i) {
            TeamsChampionshipRacer racer;
            racer.name = asset + std::to_string(i);
            // The prefix decides whether the player's car is in the team: "Home" yields a "Home
            // 4", which matches his, and "Other" does not.
            racer.vehicle = &AiCar(code, vehiclePrefix + " " + std::to_string(i));
            team.teamschampionshipRacers.push_back(racer);
        }
        return team;
    }
    static std::string VehicleName(const eng::Entity& car) {
        return car.GetComponent<Statistics>()->racerDetails.vehicleName;
    }
    static std::set<std::string> SpawnedVehicles(const std::string& code) {
        std::set<std::string> out;
        for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
            // The player shares code "A", and his vehicle may bear the name of a team car, so he
            // is left out by his tag.
            if (stats->racerDetails.trackCode == code && !stats->CompareTag("Player"))
                out.insert(stats->racerDetails.vehicleName);
        }
        return out;
    }
};

TEST_F(QuickRaceGridTest, PlayerTakesThePlaceOfTheRacerWhoseCarHeDrives) {
    QuickRaceManager& context =
        CreateQuickRace(Team("Home", "A", "Home"), Team("Away", "B", "Away"));
    RunFrames(1);
    // The 2 replaces the default of 8 and has no effect on the field: with two teams there are
    // still three team-mates, four rivals and the player.
    RaceManager& race = Race([](RaceManager& r) { r.totalRacers = 2; });
    RunFrames(1);
    EXPECT_EQ(SpawnedVehicles("A"), (std::set<std::string>{"Home 1", "Home 2", "Home 3"}));
    EXPECT_EQ(SpawnedVehicles("B").size(), 4u) << "four rivals whatever totalRacers holds";
    EXPECT_EQ(race.allDrivers.size(), 8u);
    // Team 2's racer j stands on the rivals' slot j.
    const auto& rivalSet = race.playerPole ? race.grids2 : race.grids1;
    for (size_t j = 0; j < 4; ++j) {
        const eng::Entity* car = nullptr;
        for (const Statistics* stats : eng::Entity::FindObjectsOfType<Statistics>()) {
            if (stats->racerDetails.vehicleName ==
                VehicleName(*context.team2->teamschampionshipRacers[j].vehicle))
                car = &stats->GetEntity();
        }
        // Stops the test before the pointer is used if a rival was not spawned.
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(SpawnIndexOf(*car), rivalSet[j]);
    }
}

TEST_F(QuickRaceGridTest, TeamWithoutThePlayersCarSendsItsFirstThreeAfterTheShuffle) {
    QuickRaceManager& context =
        CreateQuickRace(Team("Home", "A", "Other"), Team("Away", "B", "Away"));
    RunFrames(1);
    Race({});
    RunFrames(1);
    std::set<std::string> firstThree;
    // Read after the frame has run, because the team's order is shuffled during it. The first
    // three entries of the order as it now stands are the ones that drive, and the fourth gives
    // way to the player.
    for (int j = 0; j < 3; ++j)
        firstThree.insert(VehicleName(*context.team1->teamschampionshipRacers[j].vehicle));
    EXPECT_EQ(SpawnedVehicles("A"), firstThree);
}

}  // namespace
}  // namespace Vrek
