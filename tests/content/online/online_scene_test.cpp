/*
 * Loads the "Online" scene through the engine and checks it at two moments: at rest, when manager,
 * spawner and car prefab must be wired up and nothing is spawned, and after hosting, when the
 * spawned car must stand on its place, take the camera and answer the throttle. The fixture sets
 * the default session address and registers the scenes before loading, because the tests find
 * their objects through the running scene. The hosting test waits on conditions for the session
 * start and the camera glide, since neither is done at once.
 */
#include <gtest/gtest.h>

#include "content/scenes/game_scenes.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/virtual_input.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_address.h"
#include "engine/net/session_runner.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/debug_gui.h"
#include "game/online/basic_spawner.h"
#include "game/online/mp_car_cam.h"
#include "game/online/mp_child_camera_position.h"
#include "game/online/network_vehicle.h"
#include "game/online/online_game_manager.h"
#include "game/online/vehicle_average_velocity.h"
#include "game/online/vehicle_network_input.h"
#include "game/race/race_types.h"
#include "game/race/start_light_control.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace content {
namespace {

// The online scene as the executable boots it: every scene registered, then "Online".
class OnlineSceneTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The default address is shared by the whole process, so it is set before anything can
        // host. By socket convention port 0 lets the system choose a free port.
        eng::SessionAddress::Default().port = 0;
        RegisterGameScenes();
        // A fatal failure in SetUp makes gtest skip the test body, so no test looks for objects in
        // a scene that did not load.
        ASSERT_TRUE(eng::SceneManager::LoadScene("Online"));
        RunFrames(2);
    }
    void TearDown() override {
        // Undoes the port change from SetUp, which would otherwise carry over into later tests.
        eng::SessionAddress::Default() = {};
        EngineTest::TearDown();
    }
};

TEST_F(OnlineSceneTest, TheSceneHoldsTheSpawnerTheManagerAndAFullyNetworkedCar) {
    EXPECT_EQ(eng::SceneManager::ActiveSceneIndex(), 2);
    const OnlineGameManager* manager = OnlineGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->spawnpoints.size(), 8u);
    EXPECT_EQ(manager->camera.Get(), eng::Camera::Main());
    const auto* lights = manager->GetComponent<Vrek::StartLightControl>();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->lamps, Vrek::StartLightControl::Lamps::Off);

    const BasicSpawner* spawner = eng::Entity::FindObjectOfType<BasicSpawner>();
    ASSERT_NE(spawner, nullptr);
    // These checks read the prefab itself, since no car has been spawned at this point.
    const eng::Entity* car = spawner->_playerPrefab.Get();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->CompareTag(Vrek::kPlayerTag));
    EXPECT_NE(car->GetComponent<eng::Rigidbody>(), nullptr);
    EXPECT_NE(car->GetComponent<Dravo::VehicleController>(), nullptr);
    EXPECT_NE(car->GetComponent<eng::NetworkedObject>(), nullptr);
    EXPECT_NE(car->GetComponent<eng::NetworkedTransform>(), nullptr);
    EXPECT_NE(car->GetComponent<VehicleNetworkInput>(), nullptr);
    EXPECT_NE(car->GetComponent<NetworkVehicle>(), nullptr);
    EXPECT_NE(car->GetComponent<VehicleAverageVelocity>(), nullptr);
    const auto* cam = car->GetComponent<MPCarCam>();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->camNode);
    // A camera node outside the car's hierarchy would not move along with the car.
    EXPECT_TRUE(cam->camNode->IsChildOf(car->GetTransform()));
    const auto markers = car->GetComponentsInChildren<Vrek::ChildCameraPosition>(true);
    ASSERT_FALSE(markers.empty());
    for (const Vrek::ChildCameraPosition* marker : markers) {
        const auto* online = marker->GetComponent<MPChildCameraPosition>();
        ASSERT_NE(online, nullptr) << marker->GetEntity().Name();
        EXPECT_EQ(online->mode, marker->mode);
    }
    // Nothing is there before someone hosts or joins.
    EXPECT_EQ(eng::DebugGui::Buttons().size(), 2u);
    // The prefab carries a NetworkedObject too, so an empty result also shows that the search does
    // not count it.
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<eng::NetworkedObject>().empty());
}

TEST_F(OnlineSceneTest, HostingPutsTheHostsCarOnTheFirstPlaceTheCameraOnItAndItsKeysDriveIt) {
    eng::DebugGui::Press("Host");
    BasicSpawner* spawner = eng::Entity::FindObjectOfType<BasicSpawner>();
    ASSERT_TRUE(RunUntil([&] { return spawner->_runner && spawner->_runner->IsRunning(); }));
    RunFrames(2);
    ASSERT_EQ(spawner->_spawnedCharacters.size(), 1u);
    eng::NetworkedObject* car = spawner->_spawnedCharacters.begin()->second.Get();
    ASSERT_NE(car, nullptr);
    const eng::Transform& place = *OnlineGameManager::Instance()->spawnpoints[0];
    // Taken as a value before driving, so the distance below is measured from a fixed point.
    const eng::Vec3 start = place.Position();
    EXPECT_LT(eng::Vec3::Distance(car->GetTransform().Position(), start), 0.5f);
    EXPECT_TRUE(car->HasInputAuthority());

    // The car claims the main camera and glides it in.
    const auto* cam = car->GetComponent<MPCarCam>();
    // The flag drops when the glide is over. RunUntil gives up after 20 * 60 = 1200 frames, and
    // that fails the test.
    ASSERT_TRUE(RunUntil([&] { return !cam->_shouldLerpCamera; }, 20 * 60));
    EXPECT_EQ(OnlineGameManager::Instance()->cameraController.Get(), cam);

    // The host's own "Vertical" drives its car forward.
    eng::VirtualInput::RegisterAxis("Vertical");
    eng::VirtualInput::SetAxis("Vertical", 1);
    RunSeconds(3);
    // Projects the way travelled onto the place's forward direction, so sideways drift adds
    // nothing and reversing counts as negative: 6 m ahead and 2 m aside gives 6.
    const float ahead = eng::Vec3::Dot(car->GetTransform().Position() - start, place.Forward());
    EXPECT_GT(ahead, 5);
    EXPECT_GT(car->GetComponent<Dravo::VehicleController>()->m_speed, 3);
}

}  // namespace
}  // namespace content
