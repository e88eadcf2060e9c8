/*
 * Runs the online cameras inside a hosted session and checks who owns the main camera, where it
 * stands and what gets logged. CarCameraTest prepares a car template with an MPCarCam and a child
 * node, hosts, and lets each test spawn its cars by hand; ownership is read from the manager's
 * cameraController. The last test uses SpawnerTest directly, since its networked prefab is a lens
 * with an OmbrelCameraController instead of a car. In both setups the manager and the prefab exist
 * before the spawner, and the spawner before Host is pressed.
 */
#include <gtest/gtest.h>

#include "engine/core/instantiate.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/net/networked_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/online/mp_car_cam.h"
#include "game/online/mp_child_camera_position.h"
#include "game/online/ombrel_camera_controller.h"
#include "game/online/vehicle_network_input.h"
#include "game/race/race_types.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "tests/game/online/session_fixture.h"

namespace online_testing {
namespace {

// A hosted session and cars with their own camera, each driven by the host's player.
class CarCameraTest : public SpawnerTest {
protected:
    void SetUp() override {
        SpawnerTest::SetUp();
        manager_ = &Manager(4);
        car_ = &eng::Assets::CreateTemplate("Online/CamCar");
        car_->SetTag(Vrek::kPlayerTag);
        car_->AddComponent<eng::BoxCollider>();
        // The fixture builds no ground, so with gravity on a car would fall and carry its camera
        // node away while the tests wait.
        car_->AddComponent<eng::Rigidbody>().SetUseGravity(false);
        car_->AddComponent<eng::NetworkedTransform>();
        car_->AddComponent<VehicleNetworkInput>();
        auto& cam = car_->AddComponent<MPCarCam>();
        eng::Entity& node = eng::Entity::Create("CamNode", car_->GetTransform());
        // For an unturned car at the origin this puts the node at (0, 2, -4).
        node.GetTransform().SetLocalPosition({0, 2, -4});
        cam.camNode = &node.GetTransform();
        spawner_ = &Spawner(*car_);
        spawner_->numberOfRacers =
            4;  // the host's own join spawns nothing: the tests place the cars
        Press("Host");
        // The pointer is tested first because it may still be null while the session starts. A
        // failed assertion in SetUp makes gtest skip the test body, so the tests can use `_runner`
        // without checking it again.
        ASSERT_TRUE(Until([&] { return spawner_->_runner && spawner_->_runner->IsRunning(); }));
        // Far from any node: a car at the origin has its node about 63 m away, so a glide cannot
        // count as finished at the start.
        camera_->GetTransform().SetPosition({0, 30, -60});
    }

    // Spawns through the runner, so the car belongs to the session. The reference points into the
    // spawned entity and ends with it.
    MPCarCam& Car(float x) {
        eng::NetworkedObject* o =
            spawner_->_runner->Spawn(*car_, {x, 0, 0}, eng::Quat::Identity(), eng::PlayerRef{0});
        return *o->GetComponent<MPCarCam>();
    }
    eng::Component* Owner() const { return manager_->cameraController.Get(); }

    OnlineGameManager* manager_ = nullptr;
    eng::Entity* car_ = nullptr;
    BasicSpawner* spawner_ = nullptr;
};

TEST_F(CarCameraTest, ASecondCarWaitsUntilTheFirstIsGoneThenClaimsTheCamera) {
    MPCarCam& first = Car(0);
    RunFrames(3);
    EXPECT_EQ(Owner(), &first);
    EXPECT_TRUE(OnlineGameManager::IsCameraControlled());
    MPCarCam& second = Car(10);
    RunFrames(3);
    EXPECT_EQ(Owner(), &first) << "a second car cannot take the camera";

    // The whole car goes, so `first` must not be used from here on; only `second` is compared
    // below.
    eng::Destroy(first.GetEntity());
    RunFrames(1);
    ASSERT_TRUE(Until([&] { return Owner() == &second; }));
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "Phantom object detected"));
}

TEST_F(CarCameraTest, AControllerDestroyedThisFrameReleasesTheCamera) {
    MPCarCam& car = Car(0);
    RunFrames(3);
    ASSERT_EQ(Owner(), &car);
    // Only the component is destroyed and the car stays. No other car is waiting, so the camera
    // must end up with no controller at all.
    eng::Destroy(car);
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "Releasing camera from kart"));
    EXPECT_FALSE(OnlineGameManager::IsCameraControlled());
}

TEST_F(CarCameraTest, TheGlideEndsOnlyWhenCloseAndFacingTheNodeInTheSameFrame) {
    MPCarCam& car = Car(0);
    RunFrames(1);
    const eng::Transform& node = *car.camNode;
    eng::Transform& cam = camera_->GetTransform();
    // With the clock stopped the glide does not move the camera: the test places it.
    eng::Time::SetTimeScale(0);
    RunFrames(1);
    struct Case {
        float off;   // metres from the node
        float turn;  // degrees of yaw from the node's heading
        bool ended;
    };
    // The rows bracket both limits: 0.049 and 0.051 m around 0.05 m, and 17 and 19 degrees around
    // a cosine of 0.95 (cos 19° is about 0.946). A camera exactly on the node but turned 19
    // degrees keeps gliding, as does one facing the right way from 0.06 m.
    const Case cases[] = {
        {0.04f, 0, true}, {0.06f, 0, false},  {0, 17, true},  // cos 17° > 0.95
        {0, 19, false},   {0.049f, 17, true}, {0.051f, 19, false},
    };
    for (const Case& c : cases) {
        // A case that ends the glide clears this flag, so it is set again for each row; otherwise
        // the next row would read the previous result.
        car._shouldLerpCamera = true;
        cam.SetPosition(node.Position() + eng::Vec3::Right() * c.off);
        cam.SetRotation(node.Rotation() * eng::Quat::Euler(0, c.turn, 0));
        // Called by hand, so each row is one decision on the pose just set. The result is true
        // whether or not the glide ends.
        EXPECT_TRUE(car.ControlCamera(camera_));
        EXPECT_EQ(!car._shouldLerpCamera, c.ended) << c.off << " m, " << c.turn << " degrees";
    }
}

TEST_F(CarCameraTest, TheCameraGlidesToTheCarsNodeThenChasesIt) {
    // Read before the car exists, so a mask changed by the glide or the chase would show at the
    // end.
    const uint32_t mask = camera_->CullingMask();
    MPCarCam& car = Car(0);
    ASSERT_TRUE(Until([&] { return !car._shouldLerpCamera; }));
    EXPECT_LT(eng::Vec3::Distance(camera_->GetTransform().Position(), car.camNode->Position()),
              0.05f);
    // Gives the chase time to settle behind a car that stands still. The offsets count from the
    // node, not from the car: with the node at z = -4 the camera comes to rest near -4 - distance.
    RunSeconds(3);
    const eng::Vec3 at = camera_->GetTransform().Position();
    const eng::Vec3 node = car.camNode->Position();
    EXPECT_NEAR(node.z - at.z, car.distance, 0.1f) << "the chase distance behind the node";
    EXPECT_NEAR(at.y, node.y + car.height, 0.1f);
    // A dot product above 0.9 allows about 25 degrees off straight ahead, which leaves room for
    // looking down from above the node.
    EXPECT_GT(eng::Vec3::Dot(camera_->GetTransform().Forward(), eng::Vec3::Forward()), 0.9f);
    EXPECT_EQ(camera_->CullingMask(), mask);
    EXPECT_EQ(Owner(), &car);
}

TEST_F(SpawnerTest, OmbrelDrawsOnlyInASessionAndTakesEachViewFromItsOnlineMarker) {
    // A car tagged "Player" with two markers: one whose online marker says bonnet, one with none.
    eng::Entity& target = eng::Entity::Create("Target");
    target.SetTag(Vrek::kPlayerTag);
    target.GetTransform().SetPosition({0, 0, 100});
    eng::Entity& bonnet = eng::Entity::Create("Bonnet", target.GetTransform());
    bonnet.GetTransform().SetLocalPosition({0, 1, 1});
    // The two kinds of marker disagree so that the source of a view can be told: reading
    // Vrek::ChildCameraPosition would give Fixed for this one and BonnetCam for the roof, the
    // reverse of what is expected below.
    bonnet.AddComponent<Vrek::ChildCameraPosition>().mode = Vrek::CameraMode::Fixed;
    bonnet.AddComponent<MPChildCameraPosition>().mode = Vrek::CameraMode::BonnetCam;
    eng::Entity& roof = eng::Entity::Create("Roof", target.GetTransform());
    roof.GetTransform().SetLocalPosition({0, 3, -2});
    roof.AddComponent<Vrek::ChildCameraPosition>().mode = Vrek::CameraMode::BonnetCam;

    eng::Entity& lens = eng::Assets::CreateTemplate("Online/Lens");
    lens.AddComponent<eng::Camera>().SetEnabled(false);
    lens.AddComponent<eng::NetworkedTransform>();
    lens.AddComponent<OmbrelCameraController>();
    // Copied without the runner, so it belongs to no session. It shares the scene with the same
    // target and must still not move.
    const eng::Entity& loose = eng::Instantiate(lens, {0, 50, 0}, eng::Quat::Identity());

    Manager(1);
    BasicSpawner& spawner = Spawner(lens);
    Press("Host");
    // Unlike in CarCameraTest, numberOfRacers keeps its default and the host's own join spawns the
    // prefab, so the single object is the lens.
    ASSERT_TRUE(Until([&] { return spawner._runner && spawner._runner->Objects().size() == 1; }));
    auto* view = spawner._runner->Objects()[0]->GetComponent<OmbrelCameraController>();
    RunSeconds(3);
    EXPECT_EQ(loose.GetTransform().Position(), eng::Vec3(0, 50, 0)) << "outside a session";
    EXPECT_NEAR(view->GetTransform().Position().z, 100 - view->distance, 0.3f) << "the chase";
    ASSERT_EQ(view->fixedCamPosition.size(), 2u);

    std::vector<Vrek::CameraMode> modes;
    // The first two switches walk through the two markers and the third returns to the chase. The
    // roof has no online marker and comes out as Fixed.
    for (int i = 0; i < 3; ++i) {
        view->SwitchCameras();
        modes.push_back(view->cameraMode);
    }
    EXPECT_EQ(modes,
              (std::vector<Vrek::CameraMode>{Vrek::CameraMode::BonnetCam, Vrek::CameraMode::Fixed,
                                             Vrek::CameraMode::Chase}));
}

}  // namespace
}  // namespace online_testing
