/*
 * Tests the cameras of the race by placing tagged cars, markers and scripted controls in an empty
 * scene, running frames and reading where the cameras stand and which are enabled. No camera is
 * handed its car or its controls; it has to find them in the scene, so the tests create those
 * before the first frame. Race state comes from a RaceManager whose fields the tests write
 * directly. The player's view, the replay camera, the mirror and the shake are tested apart, and
 * the camera manager's test covers the switch between cameras and the listener that moves with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/entity.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"
#include "game/race/race_manager.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/camera_shake.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "game/vehicles/camera/cinematic_camera.h"
#include "game/vehicles/camera/player_camera.h"
#include "game/vehicles/camera/qel_mirror_camera.h"

namespace Vrek {
namespace {

// The input manager as the cameras see it: controls set by the test.
class ScriptedControls : public CameraControlSource {
public:
    std::optional<CameraControls> ReadCameraControls() const override {
        // Having no device is a different answer from a device at rest, which gives controls with
        // nothing pressed.
        if (!device) return std::nullopt;
        CameraControls now = controls;
        return now;
    }
    bool device = true;
    // Reading does not clear anything: a switch set here stays pressed for every frame until the
    // test releases it.
    CameraControls controls;
};

class CameraTest : public eng::testing::EngineTest {
protected:
    eng::Entity& Car(const std::string& tag, eng::Vec3 at = {}) {
        eng::Entity& car = eng::Entity::Create(tag + "Car");
        // The tag sets the player's car apart from the opponents; the tests never link a car to a
        // camera in any other way.
        car.SetTag(tag);
        car.GetTransform().SetPosition(at);
        return car;
    }
    void Marker(eng::Entity& car, const std::string& name, CameraMode mode, eng::Vec3 at) {
        eng::Entity& e = eng::Entity::Create(name, car.GetTransform());
        // Local to the car, so the marker travels with it. For a car at the origin the same
        // numbers are also the world position.
        e.GetTransform().SetLocalPosition(at);
        e.AddComponent<ChildCameraPosition>().mode = mode;
    }
    eng::Camera& CameraOn(const std::string& name) {
        return eng::Entity::Create(name).AddComponent<eng::Camera>();
    }
    // Presses the switch for one frame.
    void PressSwitch(ScriptedControls& input) {
        // Held for exactly one frame, so that one press advances the view by one step.
        input.controls.switchCamera = true;
        RunFrames(1);
        input.controls.switchCamera = false;
    }
};

TEST_F(CameraTest, SwitchCyclesChaseThenEachMarkerThenChase) {
    eng::Entity& car = Car("Player");
    Marker(car, "Bonnet", CameraMode::BonnetCam, {0, 1.2f, 1});
    Marker(car, "Roof", CameraMode::Chase, {0, 3, -6});  // a marker that is not a view of its own
    Marker(car, "Seat", CameraMode::FirstPerson, {-0.3f, 1, 0});
    auto& input = eng::Entity::Create("Input").AddComponent<ScriptedControls>();
    eng::Camera& camera = CameraOn("PlayerCamera");
    PlayerCamera& view = camera.GetEntity().AddComponent<PlayerCamera>();
    RunFrames(1);
    EXPECT_EQ(camera.Depth(), -1);
    ASSERT_EQ(view.fixedCamPosition.size(), 3u);
    // An index of -1 stands for the chase view, which uses no marker; 0 and up are positions in
    // the marker list.
    std::vector<std::pair<CameraMode, int>> seen{{view.cameraMode, view.index}};
    for (int i = 0; i < 4; ++i) {
        PressSwitch(input);
        seen.emplace_back(view.cameraMode, view.index);
    }
    // Three markers and the chase view make a cycle of four, so the fourth press is back at the
    // start. The roof marker carries the mode Chase but is shown as Fixed, which keeps it apart
    // from the real chase view.
    EXPECT_EQ(seen, (std::vector<std::pair<CameraMode, int>>{{CameraMode::Chase, -1},
                                                             {CameraMode::BonnetCam, 0},
                                                             {CameraMode::Fixed, 1},
                                                             {CameraMode::FirstPerson, 2},
                                                             {CameraMode::Chase, -1}}));
    // A camera control that cycles without advancing never reads a marker before the first.
    view.CycleCameraPositions();
    EXPECT_EQ(view.cameraMode, CameraMode::Chase);
    // At a marker the camera sits on it.
    view.SwitchCameras();
    RunFrames(1);
    EXPECT_NEAR(eng::Vec3::Distance(camera.GetTransform().Position(), {0, 1.2f, 1}), 0, 1e-4f);
}

TEST_F(CameraTest, ChaseViewSitsBehindAndLooksBackWhenReversing) {
    eng::Entity& car = Car("Player", {0, 0, 50});
    auto& body = car.AddComponent<eng::Rigidbody>();
    // There is no ground in the scene; with gravity the car would fall and take the camera's
    // height with it.
    body.SetUseGravity(false);
    eng::Entity::Create("Input").AddComponent<ScriptedControls>();
    eng::Camera& camera = CameraOn("PlayerCamera");
    // Ten metres behind the car, twice the distance the view settles at, so the check shows that
    // the camera closes in and was not merely left in place.
    camera.GetTransform().SetPosition({0, 2, 40});
    PlayerCamera& view = camera.GetEntity().AddComponent<PlayerCamera>();
    view.currentRotationAngle = 0;
    RunSeconds(3);
    const eng::Vec3 at = camera.GetTransform().Position();
    EXPECT_NEAR(at.z, 45, 0.2f) << "5 m behind the car";
    EXPECT_NEAR(at.y, 1.5f, 0.1f);
    EXPECT_FALSE(view.lookBack);
    body.SetVelocity({0, 0, -3});  // rolling backwards faster than 2 m/s
    RunSeconds(4);
    EXPECT_TRUE(view.lookBack);
    // The car keeps rolling for these four seconds, so the camera is compared with where the car
    // is now and not with its starting point at 50.
    EXPECT_GT(camera.GetTransform().Position().z, car.GetTransform().Position().z)
        << "the camera swung round in front of the car";
}

TEST_F(CameraTest, FirstPersonOrbitReturnsToCentreASecondAfterTheLastInput) {
    eng::Entity& car = Car("Player");
    Marker(car, "Seat", CameraMode::FirstPerson, {0, 1, 0});
    auto& input = eng::Entity::Create("Input").AddComponent<ScriptedControls>();
    PlayerCamera& view = CameraOn("PlayerCamera").GetEntity().AddComponent<PlayerCamera>();
    RunFrames(1);
    view.SwitchCameras();
    input.controls.orbitX = 1;
    // Two seconds of full input are enough to reach the limit, where the yaw stays at 60 however
    // long the input lasts.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(view.x, 60) << "held at the yaw limit";
    input.controls.orbitX = 0;
    // Together with the next run this brackets the delay: 0.9 s after the last input the yaw has
    // not moved, and at 2.9 s it has nearly returned to the centre.
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(view.x, 60);
    RunSeconds(2);
    EXPECT_LT(view.x, 5);
}

TEST_F(CameraTest, OneCameraOnAndTheListenerRidesWithIt) {
    eng::Entity::Create("StrayListener").AddComponent<eng::AudioListener>();
    eng::Camera& grid = CameraOn("Grid");
    eng::Camera& chase = CameraOn("Chase");
    eng::Camera& cinema = CameraOn("Cinema");
    eng::Entity& holder = eng::Entity::Create("Cameras");
    // Inactive until the cameras are assigned, because the manager builds its list from these
    // fields when it starts.
    holder.SetActive(false);
    CameraManager& cameras = holder.AddComponent<CameraManager>();
    cameras.startingGridCamera = &grid;
    cameras.playerCamera = &chase;
    cameras.cinematicCamera = &cinema;
    cameras.podiumCamera = &chase;  // listed once
    holder.SetActive(true);
    RunFrames(1);
    // Four fields are set but two hold the same camera, so the list has three entries.
    EXPECT_EQ(cameras.cameraList.size(), 3u);
    // The stray listener is gone after the first frame; the manager's own is the one that remains.
    EXPECT_EQ(eng::Entity::FindObjectsOfType<eng::AudioListener>().size(), 1u);
    cameras.ActivatePlayerCamera();
    EXPECT_EQ((std::vector<bool>{grid.IsEnabled(), chase.IsEnabled(), cinema.IsEnabled()}),
              (std::vector<bool>{false, true, false}));
    // The listener is a child of the active camera, so sound is heard from the view on screen
    // without being moved each frame.
    EXPECT_EQ(cameras.audioListener->GetTransform().Parent(), &chase.GetTransform());
    cameras.ActivateCinematicCamera();
    EXPECT_TRUE(cinema.IsEnabled());
    EXPECT_FALSE(chase.IsEnabled());
    // Steps from the cinematic camera back to the player's, the two views a replay alternates
    // between.
    cameras.SwicthBetweenReplayCameras();
    EXPECT_TRUE(chase.IsEnabled());
    cameras.podiumCamera = nullptr;
    // Switching the others off before looking for the podium camera would leave the scene with no
    // camera on at all.
    cameras.ActivatePodiumCamera();  // the scene has none: nothing changes
    EXPECT_TRUE(chase.IsEnabled());
}

TEST_F(CameraTest, CinematicTargetsWalkTheListAndZoomKeepsTheCarsSize) {
    eng::Entity& positions = eng::Entity::Create("Positions");
    for (const float z : {0.0f, 100.0f}) {
        eng::Entity::Create("P", positions.GetTransform()).GetTransform().SetPosition({20, 5, z});
    }
    eng::Entity& a = Car("Opponent", {0, 0, 10});
    eng::Entity& b = Car("Opponent", {0, 0, 20});
    eng::Entity& me = Car("Player", {0, 0, 90});
    eng::Camera& camera = CameraOn("Cinema");
    camera.SetFieldOfView(40);
    CinematicCamera& cinema = camera.GetEntity().AddComponent<CinematicCamera>();
    cinema.CameraPositionsParent = &positions.GetTransform();
    camera.GetTransform().SetPosition({20, 5, 100});
    RunFrames(1);
    // The player's car is the first target, though it was created after both opponents.
    EXPECT_EQ(cinema.target.Get(), &me.GetTransform());
    EXPECT_EQ(cinema.cameraPositions.size(), 2u);
    EXPECT_TRUE(cinema.dzEnabled);
    std::vector<const eng::Entity*> order;
    for (int i = 0; i < 5; ++i) {
        cinema.ChangeTarget();
        order.push_back(&cinema.target->GetEntity());
    }
    // The opponents come first in the list and the player last, so the first step from the player
    // wraps round to a. Five steps through three cars cross the end of the list twice.
    EXPECT_EQ(order, (std::vector<const eng::Entity*>{&a, &b, &me, &a, &b}));
    RunFrames(1);
    // Car b stands at z 20, which is 20 m along the track from the first position and 80 m from
    // the second, so the camera jumps from the far position to the near one.
    EXPECT_EQ(camera.GetTransform().Position(), (eng::Vec3{20, 5, 0})) << "nearest to car b";
    // The first target was 20.6 m away at 40 degrees; b is 25.5 m from its position: narrower.
    EXPECT_LT(camera.FieldOfView(), 40);
    EXPECT_GT(camera.FieldOfView(), 25);
}

TEST_F(CameraTest, ChangeTargetWithoutCarsDoesNothing) {
    CinematicCamera& cinema = CameraOn("Cinema").GetEntity().AddComponent<CinematicCamera>();
    RunFrames(2);
    // With an empty list there is no next index to step to, so the call has to return before it
    // reads an entry.
    cinema.ChangeTarget();
    EXPECT_FALSE(cinema.target);
    EXPECT_FALSE(cinema.dzEnabled) << "the zoom starts with the first car";
}

TEST_F(CameraTest, MirrorFollowsItsStoredSwitchAndGoesForAReplay) {
    struct Row {
        int stored;  // -1: missing
        bool onWhenRacing;
    };
    for (const Row row : {Row{-1, true}, Row{0, false}, Row{1, true}}) {
        SCOPED_TRACE(row.stored);
        // A fresh engine for each row; otherwise the race manager and mirror of the row before
        // would still be in the scene.
        eng::testing::ResetEngineForTest(DataDir());
        eng::PlayerPrefs::DeleteAll();
        if (row.stored >= 0) eng::PlayerPrefs::SetInt("RearViewEnabled", row.stored);
        // A race manager that holds its state (it never starts its own race).
        RaceManager& race = eng::Entity::Create("Race").AddComponent<RaceManager>();
        race.SetEnabled(false);
        eng::Camera& camera = CameraOn("Mirror");
        QelMirrorCamera& mirror = camera.GetEntity().AddComponent<QelMirrorCamera>();
        RunFrames(2);
        EXPECT_FALSE(camera.IsEnabled()) << "off on the grid";
        EXPECT_TRUE(camera.InvertCulling());
        // Written straight into the field, which works because the disabled manager does not move
        // the state on by itself.
        race._raceState = RaceState::Racing;
        RunFrames(1);
        EXPECT_EQ(camera.IsEnabled(), row.onWhenRacing);
        camera.RunPreCull();
        const eng::Mat4 flipped = camera.ProjectionMatrix();
        camera.ResetProjectionMatrix();
        // Element 5 lies on the diagonal and scales the vertical axis. Flipping one axis reverses
        // the winding of every triangle, so the mirror also inverts culling; without that it would
        // show back faces.
        EXPECT_FLOAT_EQ(flipped.m[5], -camera.ProjectionMatrix().m[5]);
        race.watchingRace = true;
        RunFrames(1);
        EXPECT_FALSE(camera.IsEnabled());
        EXPECT_TRUE(mirror.isReplay);
        EXPECT_TRUE(LogContains("REPLAY"));
        race.watchingRace = false;
        RunFrames(1);
        // The race state is still Racing here, so the mirror would come on again for two of the
        // rows if it did not remember that a replay has begun.
        EXPECT_FALSE(camera.IsEnabled()) << "off for good";
    }
}

// The shake moves the camera only between its placement and the frame's end: once over, the
// camera stands exactly where it stood, having drifted nowhere.
TEST_F(CameraTest, AShakeJoltsTheCameraAndLeavesItWhereItWas) {
    eng::Entity& camera = eng::Entity::Create("Camera");
    const eng::Vec3 at{3, 2, -7};
    camera.GetTransform().SetPosition(at);
    CameraShake& shake = camera.AddComponent<CameraShake>();
    RunFrames(1);
    shake.Shake(1);
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        // The offset changes from frame to frame and may be near zero in any one of them, so the
        // largest is kept and not the last.
        furthest = std::max(furthest, eng::Vec3::Distance(camera.GetTransform().Position(), at));
    }
    EXPECT_GT(furthest, 0.02f);
    // Tied to the constant, so the bound moves along when the amplitude is changed.
    EXPECT_LE(furthest, CameraShake::kMaxAmplitude * 1.8f);
    EXPECT_FALSE(shake.Shaking());
    RunFrames(1);
    EXPECT_LT(eng::Vec3::Distance(camera.GetTransform().Position(), at), 1e-5f);

    // Created this late on purpose of the order: the shake above ran with no race manager in the
    // scene, and this one shows that the Replay state refuses a new shake from the start.
    auto& race = eng::Entity::Create("Race").AddComponent<RaceManager>();
    race._raceState = RaceState::Replay;
    shake.Shake(1);
    EXPECT_FALSE(shake.Shaking()) << "still in a replay";
}

}  // namespace
}  // namespace Vrek
