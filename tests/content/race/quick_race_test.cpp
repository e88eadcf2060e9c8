/*
 * Follows a quick race from the stored preferences to a spawned grid and on to counted laps. SetUp
 * creates the race from two teams, loads the scene and keeps its race manager, which both tests
 * check for null before they use it. The first test leaves the cars standing and checks who has
 * which slot, name and team code. The second moves the player's car along the waypoint line at a
 * fixed speed, so that lap time and completion can be compared with values worked out from the
 * line's length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/race/race_templates.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/championships/quick_race_manager.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/race/waypoint_circuit.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

using Vrek::RaceManager;
using Vrek::Statistics;
using Vrek::TeamsDrivers;

// A quick race on the day scene of the oval, from the menu's hand-off to the starting grid, then
// the player's car driven round the racing line.
class QuickRaceTest : public eng::testing::EngineTest {
protected:
    // The order counts: the preferences are written before the quick race is created, and the race
    // exists before the scene loads. Of the two frames after loading, the first wakes the scene
    // and the second spawns the grid, so the tests find the cars in place.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRaceContent();
        const auto teams = eng::Assets::LoadAll<TeamsDrivers>(kSuperstockTeamsFolder);
        home_ = teams[2];
        away_ = teams[5];
        // The menu's hand-off: the player drives his team's second car and won the toss.
        eng::PlayerPrefs::SetString("PlayerVehicle", TeamCarName(home_->Name(), 1));
        eng::PlayerPrefs::SetInt("PlayerPole", 1);
        eng::PlayerPrefs::SetString("PlayerName", "Kim");
        eng::PlayerPrefs::SetInt("DemoDerby", 1);  // left over from an earlier derby race
        context_ = &Vrek::CreateQuickRace(*home_, *away_);
        RunFrames(1);
        ASSERT_TRUE(eng::SceneManager::LoadScene("Oval"));
        RunFrames(2);
        race_ = RaceManager::instance.Get();
    }

    // The first racer's code stands for the whole team, because all four cars of a team carry the
    // same one. The team must have at least one racer.
    static std::string CodeOf(const eng::Handle<TeamsDrivers>& team) {
        return team->teamschampionshipRacers[0]
            .vehicle->GetComponent<Statistics>()
            ->racerDetails.trackCode;
    }

    // Finds a car's slot by its distance in the ground plane; height is left out, so a car sitting
    // above or below its spawn point still matches. The first slot closer than 0.5 wins, which
    // works as long as slots are at least 1 apart. A car on no slot gives -1, which no expected
    // slot equals.
    int SpawnIndexOf(const eng::Entity& car) const {
        const eng::Vec3 at = car.GetTransform().Position();
        for (size_t i = 0; i < race_->spawnpoints.size(); ++i) {
            const eng::Vec3 spawn = race_->spawnpoints[i]->Position();
            if (std::hypot(spawn.x - at.x, spawn.z - at.z) < 0.5f) return static_cast<int>(i);
        }
        return -1;
    }

    // Splits the names asset at its newlines. A name goes into the set when its closing newline is
    // read, so the last name needs one too.
    static std::set<std::string> NameList() {
        std::set<std::string> names;
        std::string line;
        for (const char ch : eng::Assets::Load<eng::TextAsset>(kRacerNamesAsset)->Text()) {
            if (ch != '\n') {
                line += ch;
                continue;
            }
            names.insert(line);
            line.clear();
        }
        return names;
    }

    eng::Handle<TeamsDrivers> home_;
    eng::Handle<TeamsDrivers> away_;
    // Points at the object that CreateQuickRace returned and doesn't own it; it is still read
    // after the scene has loaded.
    Vrek::QuickRaceManager* context_ = nullptr;
    // Belongs to the loaded scene, and stays null until SetUp has got through loading it.
    RaceManager* race_ = nullptr;
};

TEST_F(QuickRaceTest, BothTeamsStandOnTheirGridSlots) {
    ASSERT_NE(race_, nullptr);
    EXPECT_EQ(race_->_raceType, Vrek::RaceType::Runoff);
    EXPECT_EQ(race_->totalLaps, 12);
    EXPECT_EQ(race_->_raceState, Vrek::RaceState::StartingGrid);
    EXPECT_FALSE(race_->isDemoDerby) << "neither team is a derby team";
    // SetUp left a 1 here, so reading 0 shows that the stale value was replaced to suit these two
    // teams.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("DemoDerby"), 0);

    const std::vector<Statistics*> cars = eng::Entity::FindObjectsOfType<Statistics>();
    ASSERT_EQ(cars.size(), 8u);
    EXPECT_EQ(race_->allDrivers.size(), 8u);
    const std::string homeCode = CodeOf(home_);
    const std::string awayCode = CodeOf(away_);
    // Read from the car the race chose for the player. Below, it shows which of the home team's
    // four racers must be missing among the AI drivers.
    const std::string playerVehicle =
        race_->playerCar->GetComponent<Statistics>()->racerDetails.vehicleName;
    EXPECT_EQ(race_->playerCar->Name(), TeamCarName(home_->Name(), 1));

    const std::set<std::string> nameList = NameList();
    std::set<std::string> aiNames;
    std::set<int> homeSlots;
    std::set<int> awaySlots;
    for (const Statistics* car : cars) {
        const eng::Entity& entity = car->GetEntity();
        const Vrek::RacerDetails& details = car->racerDetails;
        const int slot = SpawnIndexOf(entity);
        SCOPED_TRACE(entity.Name());
        EXPECT_EQ(entity.Name().find("(Clone)"), std::string::npos);
        if (entity.CompareTag("Player")) {
            EXPECT_EQ(details.racerName, "Kim");
            EXPECT_EQ(details.trackCode, homeCode);
            EXPECT_EQ(details.vehicleName, playerVehicle);
            EXPECT_EQ(slot, race_->grids1[3]) << "pole: the fourth slot of the first set";
            EXPECT_EQ(slot, race_->playerStartRank);
            continue;
        }
        EXPECT_TRUE(entity.CompareTag("Opponent"));
        EXPECT_EQ(nameList.count(details.racerName), 1u) << details.racerName;
        aiNames.insert(details.racerName);
        if (details.trackCode == homeCode) {
            EXPECT_NE(details.vehicleName, playerVehicle) << "the player took that racer's place";
            homeSlots.insert(slot);
        } else {
            EXPECT_EQ(details.trackCode, awayCode);
            awaySlots.insert(slot);
        }
    }
    // Eight cars less the player's leave seven. The set drops duplicates, so a name given twice
    // would bring the size down to six.
    EXPECT_EQ(aiNames.size(), 7u) << "every AI driver has a name of his own";
    // Comparing sets leaves open which AI driver got which slot. Only three home slots are listed
    // because the player holds the fourth, grids1[3].
    EXPECT_EQ(homeSlots, (std::set<int>{race_->grids1[0], race_->grids1[1], race_->grids1[2]}));
    EXPECT_EQ(awaySlots, (std::set<int>(race_->grids2.begin(), race_->grids2.end())));
    EXPECT_EQ(std::set<int>(race_->grids1.begin(), race_->grids1.end()),
              (std::set<int>{0, 3, 4, 7}));
    // The rivals stand in the order of their shuffled line-up.
    for (size_t j = 0; j < 4; ++j) {
        // Here the order does matter: racer j of the line-up is matched to a spawned car by
        // vehicle name, and that car has to stand on grids2[j].
        const std::string vehicle = context_->team2->teamschampionshipRacers[j]
                                        .vehicle->GetComponent<Statistics>()
                                        ->racerDetails.vehicleName;
        for (const Statistics* car : cars) {
            if (car->racerDetails.vehicleName == vehicle) {
                EXPECT_EQ(SpawnIndexOf(car->GetEntity()), race_->grids2[j]) << vehicle;
            }
        }
    }
}

TEST_F(QuickRaceTest, DrivenCarCountsLapsCompletionAndRank) {
    ASSERT_NE(race_, nullptr);
    eng::Entity& player = *eng::Entity::FindWithTag("Player");
    Statistics& stats = *player.GetComponent<Statistics>();
    const Vrek::ProgressTracker& tracker = *player.GetComponent<Vrek::ProgressTracker>();
    // The car is moved along the racing line by hand, not driven by its own physics.
    player.GetComponent<Dravo::VehicleController>()->SetEnabled(false);
    eng::Rigidbody& body = *player.GetComponent<eng::Rigidbody>();
    // With gravity on, the body would be pulled down between one hand-made move and the next.
    body.SetUseGravity(false);
    Vrek::WaypointCircuit& line =
        *race_->pathContainer->GetEntity().GetComponent<Vrek::WaypointCircuit>();

    // Start from the point of the line nearest the car's grid slot.
    float distance = 0;
    // Samples the line every 0.5 and keeps the closest point. Only the starting position depends
    // on it, so the coarse step does no harm.
    float nearest = 1e9f;
    for (float d = 0; d < line.Length(); d += 0.5f) {
        const float gap =
            eng::Vec3::Distance(line.GetRoutePosition(d), player.GetTransform().Position());
        if (gap < nearest) {
            nearest = gap;
            distance = d;
        }
    }
    constexpr float kSpeed = 25;
    race_->raceStarted = true;  // as at "GO", so the lap timers run
    std::vector<int> lapsSeen{stats.lap};
    // The frame limit keeps the test from hanging when laps aren't counted; lapsSeen then stays
    // short and fails the comparison below.
    for (int frame = 0; frame < 60 * 60 && stats.lap < 4; ++frame) {
        // The distance grows across laps and isn't set back at the line, so the route lookup has
        // to accept values beyond the line's length.
        distance += kSpeed * kFrame;
        const Vrek::WaypointCircuit::RoutePoint point = line.GetRoutePoint(distance);
        player.GetTransform().SetPositionAndRotation(point.position + eng::Vec3{0, 0.4f, 0},
                                                     eng::Quat::LookRotation(point.direction));
        // Gives the body the speed that the position steps imply, so code that reads its velocity
        // sees a moving car and not a parked one.
        body.SetVelocity(point.direction * kSpeed);
        RunFrames(1);
        // Noted on change only, so a lap counted twice at one crossing would show up as a jump,
        // such as 1, 3.
        if (stats.lap != lapsSeen.back()) lapsSeen.push_back(stats.lap);
    }
    EXPECT_EQ(lapsSeen, (std::vector<int>{1, 2, 3, 4})) << "three laps, counted one at a time";
    EXPECT_FALSE(stats.finishedRace) << "twelve laps to go in a quick race";
    // On a line of 400 at speed 25 a lap takes 400 / 25 = 16 s, and the measured best may differ
    // by half a second.
    EXPECT_NEAR(stats.bestLapCounter, line.Length() / kSpeed, 0.5f);

    // Completion is the distance covered as a percentage of all twelve laps. Three laps give about
    // 3 / 12 * 100 = 25, hence the limits of 20 and 30 below.
    const float expected = tracker.progressDistance / (line.Length() * 12) * 100;
    EXPECT_NEAR(tracker.raceCompletion, expected, 0.01f);
    EXPECT_GT(tracker.raceCompletion, 20);
    EXPECT_LT(tracker.raceCompletion, 30);

    // From here on the car is no longer placed by hand; the pause gives the ranking time to take
    // in the last position.
    RunSeconds(0.6f);
    EXPECT_EQ(stats.rank, 1) << "far ahead of the cars still on the grid";
    std::set<int> ranks;
    for (const Statistics* car : eng::Entity::FindObjectsOfType<Statistics>())
        ranks.insert(car->rank);
    EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace content
