#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/testing/engine_test.h"
#include "game/common/menu_camera.h"
#include "tests/game/menus/menu_fixture.h"

namespace Vrek::testing {
namespace {

using eng::Quat;
using eng::Vec3;

class MenuCameraTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        camera = &eng::Entity::Create("Camera").GetTransform();
    }
    eng::Transform* camera = nullptr;
};

// A linear step of the frame's share of the way: the camera closes in exponentially and never
// overshoots; a frame longer than the move time lands it on the marker.
TEST_F(MenuCameraTest, MovesTheFrameShareOfTheWayAndNeverOvershoots) {
    struct Case {
        float frameTime;
        float moveSpeed;
        float expectedX;
    };
    for (const Case& c : {Case{0.25f, 1, 2.5f}, Case{0.5f, 2, 2.5f}, Case{1.5f, 1, 10},
                          Case{0.1f, 0, 10}, Case{0, 1, 0}}) {
        camera->SetPosition({0, 0, 0});
        MenuCameraStep(*camera, {10, 0, 0}, {10, 0, 20}, c.frameTime, c.moveSpeed, 1, 0, {});
        EXPECT_FLOAT_EQ(camera->Position().x, c.expectedX) << c.frameTime << " / " << c.moveSpeed;
    }
    camera->SetPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i)
        MenuCameraStep(*camera, {8, 0, 0}, {0, 0, 20}, 0.5f, 1, 1, 0, {});
    EXPECT_FLOAT_EQ(camera->Position().x, 7) << "half the way left, three times";
}

// The turn allowed per frame grows with the time the game has run, not with the frame time.
TEST_F(MenuCameraTest, TurnsByAtMostTheRunningTimeTimesTheRotateSpeed) {
    const Vec3 marker{0, 0, 0};
    const Vec3 right{10, 0, 0};  // 90 degrees to the right of the camera's forward
    const MenuCameraLook look = MenuCameraStep(*camera, marker, right, 0.02f, 1, 2, 10, {});
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), camera->Rotation()), 20, 0.01f);
    EXPECT_EQ(look.newRot, Quat::LookRotation(right));
    EXPECT_EQ(look.relPos, right);

    MenuCameraStep(*camera, marker, right, 0.02f, 1, 1, 180, look);
    EXPECT_EQ(camera->Rotation(), Quat::LookRotation(right)) << "three minutes in, a whole turn";
}

TEST_F(MenuCameraTest, ATargetOnTheCameraKeepsItsRotation) {
    const Quat facing = Quat::Euler(10, 40, 0);
    camera->SetRotation(facing);
    const MenuCameraLook last{Quat::Euler(0, 90, 0), {1, 0, 0}};
    const MenuCameraLook look =
        MenuCameraStep(*camera, {0, 0, 0}, {0, 0, 0}, 0.02f, 1, 1, 500, last);
    EXPECT_EQ(camera->Rotation(), facing);
    EXPECT_EQ(look.newRot, last.newRot);
    EXPECT_EQ(look.relPos, last.relPos);
}

TEST_F(MenuCameraTest, TurnTowardsUsesTheShorterAngleAndSnapsWhenAlmostThere) {
    const Quat to = Quat::AngleAxis(90, Vec3::Up());
    const Quat negated{-to.x, -to.y, -to.z, -to.w};  // the same rotation
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), TurnTowards(Quat::Identity(), negated, 30)), 30,
                0.01f);
    EXPECT_EQ(TurnTowards(Quat::Identity(), Quat::AngleAxis(0.0001f, Vec3::Up()), 0),
              Quat::AngleAxis(0.0001f, Vec3::Up()));
    EXPECT_EQ(TurnTowards(Quat::Identity(), to, 0), Quat::Identity());
}

using MenuCameraFlightTest = MenuTest;

// Screens without a marker leave the camera alone; the others fly it to their marker.
TEST_F(MenuCameraFlightTest, ScreensWithoutAMarkerNeitherMoveNorTurnTheCamera) {
    MainMenu& menu = StartMenu();
    for (const State still :
         {State::Loading, State::ChampionshipInProgress, State::ControlAssistOptions,
          State::ChooseQuickClass, State::ChooseChampsClass}) {
        SCOPED_TRACE(static_cast<int>(still));
        menu.state = still;
        EXPECT_EQ(menu.CameraMarker(), nullptr);
        const Vec3 at = menu.mainCamera->GetTransform().Position();
        const Quat facing = menu.mainCamera->GetTransform().Rotation();
        RunFrames(3);
        EXPECT_EQ(menu.mainCamera->GetTransform().Position(), at);
        EXPECT_EQ(menu.mainCamera->GetTransform().Rotation(), facing);
    }
    menu.state = State::Options;
    RunSeconds(10);
    EXPECT_NEAR(Vec3::Distance(menu.mainCamera->GetTransform().Position(),
                               menu.optionsMenuCameraPosition->Position()),
                0, 0.01f);
}

}  // namespace
}  // namespace Vrek::testing
