/*
 * Checks the race content first as loaded assets (teams, their cars, racer names) and then inside
 * each track scene that RegisterRaceContent returned. The scene tests load the scenes one after
 * another and read them through the managers' static instances, tags and named child paths, so
 * renaming any of those breaks the lookups here. The number of frames run after LoadScene matters:
 * after one the managers are awake but the grid is still to be spawned, after two the cars are
 * standing on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/race/race_templates.h"
#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/race/race_manager.h"
#include "game/race/rank_manager.h"
#include "game/race/start_light_control.h"
#include "game/race/statistics.h"
#include "game/race/transforms_below.h"
#include "game/race/waypoint_circuit.h"
#include "game/shell/ombrel_games_prefab_manager.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "game/vehicles/camera/cinematic_camera.h"
#include "game/vehicles/camera/qel_mirror_camera.h"

namespace content {
namespace {

using eng::Vec3;
using Vrek::Statistics;
using Vrek::TeamsDrivers;

// Registers the content before each test but loads no scene; a test that needs one loads it and
// runs its first frames itself.
class RaceContentTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes_ = RegisterRaceContent();
    }
    // Gives null both for a missing car and for a car without Statistics, so one assertion covers
    // both cases. The pointer leads into the car's own component and must not be kept beyond the
    // car's life.
    static const Vrek::RacerDetails* DetailsOf(const eng::Entity* car) {
        const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        return stats != nullptr ? &stats->racerDetails : nullptr;
    }
    // Names of the track scenes as registration returned them, walked by the tests that load every
    // track.
    std::vector<std::string> scenes_;
};

TEST_F(RaceContentTest, TeamsHaveFourRacersWithConsistentCodesAndResolvableCars) {
    const auto superstock = eng::Assets::LoadAll<TeamsDrivers>(kSuperstockTeamsFolder);
    const auto derby = eng::Assets::LoadAll<TeamsDrivers>(kDerbyTeamsFolder);
    EXPECT_GE(superstock.size(), 16u);
    EXPECT_GE(derby.size(), 16u);
    // Both sets live outside the two loops, so codes and asset names must be unique across
    // superstock and derby together, not just within one class.
    std::set<std::string> codes;
    std::set<std::string> assets;
    for (const auto* list : {&superstock, &derby}) {
        for (const auto& team : *list) {
            SCOPED_TRACE(team->Name());
            // The address of the list tells which folder the team came from, so a team filed in
            // the wrong folder fails here.
            EXPECT_EQ(team->demoDerbyTeam, list == &derby);
            EXPECT_FALSE(team->teamsName.empty());
            EXPECT_TRUE(assets.insert(team->Name()).second) << "asset names are team keys";
            ASSERT_EQ(team->teamschampionshipRacers.size(), 4u);
            // Made anew for each team: two teams may use the same vehicle name, two racers of one
            // team may not.
            std::set<std::string> vehicles;
            std::string code;
            for (int i = 0; i < 4; ++i) {
                const auto& racer = team->teamschampionshipRacers[i];
                const Vrek::RacerDetails* ai = DetailsOf(racer.vehicle.Get());
                ASSERT_NE(ai, nullptr) << "racer " << i << " has a car with a progress record";
                EXPECT_TRUE(racer.vehicle->CompareTag("Opponent"));
                // The first racer sets the team's code and the other three are held to it.
                if (i == 0) code = ai->trackCode;
                EXPECT_EQ(ai->trackCode, code) << "one code per team";
                EXPECT_TRUE(vehicles.insert(ai->vehicleName).second);
                EXPECT_FALSE(racer.name.empty());
                // The menu stores this name; the race loads the player's version by it.
                const std::string stored = TeamCarName(team->Name(), i);
                // The stored name is joined into an asset path on the next line, so it has to pass
                // as a single path part first.
                EXPECT_TRUE(eng::Assets::IsSafePathPart(stored));
                const auto player = eng::Assets::LoadTemplate("PlayerVehicles/" + stored);
                ASSERT_TRUE(player);
                EXPECT_TRUE(player->CompareTag("Player"));
                // The player's version is a separate template, so it is compared with the AI car
                // to catch the two drifting apart in vehicle or team.
                EXPECT_EQ(DetailsOf(player.Get())->vehicleName, ai->vehicleName);
                EXPECT_EQ(DetailsOf(player.Get())->trackCode, code);
            }
            // Inserted once per team, after its racers have been compared; inserting per racer
            // would report the team's own second car as a duplicate.
            EXPECT_TRUE(codes.insert(code).second) << "codes are distinct: " << code;
        }
    }
}

TEST_F(RaceContentTest, NamesListHasEnoughDistinctNames) {
    const auto names = eng::Assets::Load<eng::TextAsset>(kRacerNamesAsset);
    ASSERT_TRUE(names);
    std::set<std::string> distinct;
    std::string line;
    // Splits the text by hand: a name counts when its newline is reached, blank lines are passed
    // over and the set drops repeats. "A\n\nB\nA\n" gives 2 names.
    for (const char ch : names->Text()) {
        if (ch == '\n') {
            if (!line.empty()) distinct.insert(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    EXPECT_GE(distinct.size(), 40u);
}

TEST_F(RaceContentTest, EveryTrackComesInThreeTimesOfDay) {
    for (const char* track : {"Oval", "Speedway"}) {
        for (const TimeOfDay time : {TimeOfDay::Day, TimeOfDay::Sunset, TimeOfDay::Night}) {
            const std::string name = TrackSceneName(track, time);
            EXPECT_TRUE(eng::SceneManager::IsRegistered(name)) << name;
        }
    }
    // The loop above takes its names from TrackSceneName and would follow any change in it; these
    // literals pin the spelling itself.
    EXPECT_EQ(TrackSceneName("Oval", TimeOfDay::Sunset), "OvalSunset");
    EXPECT_EQ(TrackSceneName("Oval", TimeOfDay::Night), "OvalNight");
    // Two tracks at three times of day make 6, so a scene registered beyond those fails here.
    EXPECT_EQ(scenes_.size(), 6u);
}

TEST_F(RaceContentTest, EveryTrackSceneHoldsAWholeRace) {
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        RunFrames(1);  // active and awake; the grid is spawned at the next frame
        const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
        ASSERT_NE(race, nullptr);
        EXPECT_TRUE(race->loadRacePreferences);
        EXPECT_TRUE(race->playerCar);
        // Seven opponents and the player's car make the field of eight.
        EXPECT_EQ(race->opponentCars.size(), 7u);
        for (const auto& car : race->opponentCars)
            EXPECT_TRUE(car);
        // At least one reward for each of the eight places.
        EXPECT_GE(race->raceRewards.size(), 8u);
        EXPECT_TRUE(race->playerPointer && race->opponentPointer && race->racerName);
        EXPECT_NE(Vrek::RankManager::instance.Get(), nullptr);
        EXPECT_NE(eng::Entity::FindWithTag("FinishLine"), nullptr);
        const OmbrelGamesPrefabManager* prefabs = OmbrelGamesPrefabManager::instance.Get();
        ASSERT_NE(prefabs, nullptr);
        ASSERT_TRUE(prefabs->wheelPrefab);
        // The wheel has to be a template to copy from, not an object standing in the scene.
        EXPECT_TRUE(prefabs->wheelPrefab->IsTemplate());

        // Counted once and kept, because the grid slots below are checked against this number.
        const size_t grid = Vrek::TransformsBelow(race->spawnpointContainer).size();
        EXPECT_EQ(grid, 16u);
        EXPECT_EQ(Vrek::TransformsBelow(race->derbySpawnPointContainer).size(), 16u);
        EXPECT_GE(Vrek::TransformsBelow(race->spawnpointContainerInfield).size(), 20u);
        for (const auto* set : {&race->grids1, &race->grids2}) {
            // Slots count from 0, so with 16 places the highest valid one is 15. A negative slot
            // fails as well, since the cast turns it into a huge number.
            for (const int slot : *set)
                EXPECT_LT(static_cast<size_t>(slot), grid);
        }

        // Node 0 just past the line, the last node just before it, on both paths.
        const eng::Transform& line = eng::Entity::FindWithTag("FinishLine")->GetTransform();
        // The normal and the derby path are measured against the same finish line.
        for (const auto& container : {race->pathContainer, race->derbyPathContainer}) {
            ASSERT_TRUE(container);
            ASSERT_NE(container->GetEntity().GetComponent<Vrek::WaypointCircuit>(), nullptr);
            const auto& nodes = container->Children();
            ASSERT_GE(nodes.size(), 8u);
            // Signed distance along the line's forward direction: positive past the line, negative
            // before it, sideways offset ignored. A node 3 m past the line and 5 m to the side
            // gives 3.
            const float first =
                eng::Vec3::Dot(nodes.front()->Position() - line.Position(), line.Forward());
            const float last =
                eng::Vec3::Dot(nodes.back()->Position() - line.Position(), line.Forward());
            EXPECT_GT(first, 0);
            EXPECT_LT(first, 10);
            EXPECT_LT(last, 0);
            EXPECT_GT(last, -10);
        }
        // Both grids stand on the straight just behind the line their path starts at, so every
        // car's first crossing completes its first lap.
        for (const auto& container : {race->spawnpointContainer, race->derbySpawnPointContainer}) {
            for (const auto& slot : Vrek::TransformsBelow(container)) {
                const float along =
                    eng::Vec3::Dot(slot->Position() - line.Position(), line.Forward());
                EXPECT_LT(along, 0);
                // Keeps the rearmost slot within 80 m of the line.
                EXPECT_GT(along, -80);
                // For unit vectors the dot product is the cosine of the angle between them, so 0.9
                // allows a slot to be turned by about 25 degrees at most.
                EXPECT_GT(eng::Vec3::Dot(slot->Forward(), line.Forward()), 0.9f)
                    << "facing the line";
            }
        }
    }
}

TEST_F(RaceContentTest, LooseWheelFallsOntoTheTrackAndStaysOnIt) {
    ASSERT_TRUE(eng::SceneManager::LoadScene("Oval"));
    // The prefab manager's instance is read below, so the scene needs a frame to wake up first.
    RunFrames(1);
    const eng::Transform& line = eng::Entity::FindWithTag("FinishLine")->GetTransform();
    const Vec3 drop = line.Position() + Vec3::Up() * 2;
    eng::Entity& wheel = eng::Instantiate(*OmbrelGamesPrefabManager::instance->wheelPrefab, drop,
                                          eng::Quat::Identity());
    // A fall of 2 m takes roughly 0.6 s, which leaves the rest of the time for bouncing, tipping
    // over and coming to rest.
    RunSeconds(3);
    // The straight's tarmac is at height 0; the wheel rests on its tread or on its side.
    const float height = wheel.GetTransform().Position().y;
    // The two bounds catch different failures: a wheel that sinks in or falls through ends below
    // 0.1, one that hangs in the air or is still bouncing high stays above 0.45.
    EXPECT_GT(height, 0.1f) << "it lands on the tarmac instead of falling through";
    EXPECT_LT(height, 0.45f);
    EXPECT_NE(wheel.GetComponentInChildren<eng::MeshRenderer>(), nullptr);
}

// Loaded as the game loads it, a race scene shows its whole field to the main camera, every car
// drawn and painted in its team's colour.
TEST_F(RaceContentTest, EveryTrackSceneShowsItsFieldInTeamColours) {
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        // The first frame wakes the scene and the second spawns the grid; with one frame there
        // would be no field to look at.
        RunFrames(2);
        // The grid camera keeps the whole field in view (the race itself is already counting
        // down behind the player's car).
        const Vrek::CameraManager* cameras = Vrek::CameraManager::instance.Get();
        ASSERT_NE(cameras, nullptr);
        const eng::Camera* camera = cameras->startingGridCamera.Get();
        ASSERT_NE(camera, nullptr);
        // Holds material pointers, so two materials that look alike but are separate objects count
        // as two paints.
        std::map<std::string, std::set<const eng::Material*>> paints;  // by team code
        const auto field = eng::Entity::FindObjectsOfType<Statistics>();
        EXPECT_GE(field.size(), 2u);
        for (const Statistics* racer : field) {
            const eng::Entity& car = racer->GetEntity();
            const Vec3 seen = camera->WorldToViewportPoint(car.GetTransform().Position());
            // Depth is checked apart from x and y because a point behind the camera can still
            // project into the 0 to 1 range. A car in the middle of the picture, 12 m away, gives
            // about (0.5, 0.5, 12).
            EXPECT_GT(seen.z, 0) << car.Name() << " is in front of the camera";
            EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1) << car.Name();
            const eng::Transform* shell = car.GetTransform().Find("Body/Shell");
            ASSERT_NE(shell, nullptr) << car.Name();
            const auto* renderer = shell->GetComponent<eng::MeshRenderer>();
            ASSERT_TRUE(renderer != nullptr && renderer->IsActiveAndEnabled()) << car.Name();
            // Teammates have to share one material object; a copy per car would put four entries
            // into the team's set and fail the size check below.
            paints[racer->racerDetails.trackCode].insert(renderer->SharedMaterial());
        }
        std::set<const eng::Material*> all;
        for (const auto& [code, materials] : paints) {
            EXPECT_EQ(materials.size(), 1u) << "one paint for team " << code;
            all.insert(materials.begin(), materials.end());
        }
        // Two teams with a paint each give 2 and 2. If both used the same material, the merged set
        // would hold 1 against 2 teams.
        EXPECT_EQ(all.size(), paints.size()) << "no two teams share a paint";
    }
}

}  // namespace
// The fixture sits in the unnamed namespace closed just above, whose names stay visible in the
// enclosing namespace for the rest of this source file.
TEST_F(RaceContentTest, EveryTrackSceneStagesAFullStart) {
    for (const std::string& scene : scenes_) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
        // Two frames again, because the cars counted below are spawned in the second one.
        RunFrames(2);
        std::map<std::string, int> perTeam;
        for (const Statistics* racer : eng::Entity::FindObjectsOfType<Statistics>()) {
            // A code seen for the first time starts at 0, so the map ends up with the number of
            // cars per team.
            ++perTeam[racer->racerDetails.trackCode];
            EXPECT_GE(
                racer->GetEntity().GetComponentsInChildren<Vrek::ChildCameraPosition>().size(), 3u)
                << racer->GetEntity().Name();
        }
        // Together with the count of 4 per team this fixes the field at 2 * 4 = 8 cars.
        EXPECT_EQ(perTeam.size(), 2u) << "two teams";
        for (const auto& [code, cars] : perTeam)
            EXPECT_EQ(cars, 4) << code;

        const Vrek::StartLightControl* lights = Vrek::StartLightControl::instance.Get();
        ASSERT_NE(lights, nullptr);
        int lamps = 0;
        // Lamps are recognised by the very material object the light control holds, so a lamp with
        // its own copy is not counted and would not follow a change to the shared one.
        for (const eng::MeshRenderer* r : eng::Entity::FindObjectsOfType<eng::MeshRenderer>())
            lamps += r->SharedMaterial() == lights->startLightMaterial.Get() ? 1 : 0;
        EXPECT_GE(lamps, 5) << "the lamps share the lights' material";

        const eng::Entity* hud = eng::Entity::Find("RaceHUD");
        ASSERT_NE(hud, nullptr);
        // The path is matched by child names below RaceHUD, so renaming or moving the panel or its
        // button breaks this lookup.
        const eng::Transform* start = hud->GetTransform().Find("GridPanel/StartRace");
        ASSERT_NE(start, nullptr);
        EXPECT_NE(start->GetComponent<eng::Button>(), nullptr);
        EXPECT_GE(Vrek::CinematicCamera::instance->cameraPositions.size(), 4u);
        // Eight targets match the eight cars counted above, the player's included.
        EXPECT_EQ(Vrek::CinematicCamera::instance->possibleTargets.size(), 8u)
            << "the replay's target changes reach the whole field";

        const eng::Entity* player = eng::Entity::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        const auto* mirror = player->GetComponentInChildren<Vrek::QelMirrorCamera>(true);
        ASSERT_NE(mirror, nullptr);
        const eng::Transform* glass = hud->GetTransform().Find("RacePanel/RearViewMirror/Glass");
        ASSERT_NE(glass, nullptr);
        // Compares the texture objects themselves: the HUD image has to show the same texture the
        // mirror camera renders into, as another one of equal size would never receive its
        // picture.
        EXPECT_EQ(glass->GetComponent<eng::Image>()->GetTexture(),
                  mirror->GetComponent<eng::Camera>()->TargetTexture())
            << "the HUD shows what the mirror draws";
    }
}

}  // namespace content
