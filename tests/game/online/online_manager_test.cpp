/*
 * Checks that one OnlineGameManager outlives a scene change and takes up the new scene's camera
 * and spawn points. BuildScene supplies the contents, either as the builder of a registered scene
 * or called straight into the current one.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/race/start_light_control.h"
#include "tests/game/online/session_fixture.h"

namespace online_testing {
namespace {

// A scene with a main camera at `cameraZ`, and an online manager over `points` spawn points.
void BuildScene(int points, float cameraZ, bool lights) {
    eng::Entity& camera = eng::Entity::Create("Main Camera");
    camera.SetTag(eng::Camera::kMainCameraTag);
    // The z position serves as a mark: the tests tell the scenes' cameras apart by it.
    camera.GetTransform().SetPosition({0, 0, cameraZ});
    camera.AddComponent<eng::Camera>();
    eng::Entity& container = eng::Entity::Create("SpawnPoints");
    for (int i = 0; i < points; ++i)
        eng::Entity::Create("Point", container.GetTransform());
    eng::Entity& manager = eng::Entity::Create("OnlineGameManager");
    if (lights) manager.AddComponent<Vrek::StartLightControl>();
    // The container is assigned only after the component has been added, so a manager reading it
    // during the add would find none. The tests run two frames before they look.
    manager.AddComponent<OnlineGameManager>().spawnpointContainer = &container.GetTransform();
}

TEST_F(SpawnerTest, TheFirstManagerIsKeptAndReadsTheCameraAndSpawnPointsOfEachScene) {
    eng::SceneManager::Register("First", 20, [](eng::Scene&) { BuildScene(2, 1, true); });
    eng::SceneManager::Register("Second", 21, [](eng::Scene&) { BuildScene(3, 2, false); });
    eng::SceneManager::LoadScene("First");
    RunFrames(2);
    OnlineGameManager* kept = OnlineGameManager::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->spawnpoints.size(), 2u);
    EXPECT_EQ(kept->camera->GetTransform().Position().z, 1);
    EXPECT_EQ(kept->GetComponent<Vrek::StartLightControl>()->lamps,
              Vrek::StartLightControl::Lamps::Off)
        << "the lights go off before the first frame";

    // This scene brings a manager of its own with three spawn points. `kept` must still be the
    // instance, and its list must be empty and not hold those three.
    eng::SceneManager::LoadScene("Second");
    RunFrames(2);
    EXPECT_EQ(OnlineGameManager::Instance(), kept) << "the first copy wins";
    EXPECT_EQ(eng::Entity::FindObjectsOfType<OnlineGameManager>().size(), 1u);
    EXPECT_EQ(kept->camera->GetTransform().Position().z, 2) << "the new scene's camera";
    EXPECT_TRUE(kept->spawnpoints.empty()) << "its container went with the first scene";
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(SpawnerTest, WithoutStartLightsTheManagerSwitchesNothing) {
    // Built without loading a scene, so it joins the camera that the fixture has already made.
    BuildScene(1, 0, false);
    RunFrames(2);
    EXPECT_NE(OnlineGameManager::Instance(), nullptr);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

}  // namespace
}  // namespace online_testing
