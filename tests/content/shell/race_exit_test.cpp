/*
 * Leaves a running quick race for the menu and checks two moments: right after the call, when the
 * race's instance must already read empty, and some frames later, when the menu is active and the
 * carrier entity is gone.
 */
#include <gtest/gtest.h>

#include "content/shell/shell_wiring.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "game/championships/quick_race_manager.h"
#include "game/championships/teams_drivers.h"
#include "game/shell/qel_scene_controller.h"

namespace content {
namespace {

using RaceExitTest = eng::testing::EngineTest;

TEST_F(RaceExitTest, ExitToMenuDestroysTheQuickRaceCarrierAndItsInstanceReadsEmptyAtOnce) {
    ConnectShell();
    // An empty scene stands in for the menu, since the exit only needs something registered under
    // that name.
    eng::SceneManager::Register("MainMenu25", -1, [](eng::Scene&) {});
    auto& loader = eng::Entity::Create("SceneController").AddComponent<Vrek::QelSceneController>();
    const auto& home = eng::Assets::CreateData<Vrek::TeamsDrivers>("Teams/Home", "Home");
    const auto& away = eng::Assets::CreateData<Vrek::TeamsDrivers>("Teams/Away", "Away");
    Vrek::CreateQuickRace(home, away);
    RunFrames(1);
    ASSERT_NE(Vrek::QuickRaceManager::Current(), nullptr);

    ASSERT_TRUE(loader.ExitToMenu());
    // No frame has been run since the exit, so this pins down that the instance is cleared within
    // the call itself.
    EXPECT_FALSE(Vrek::QuickRaceManager::instance) << "the race still runs this frame";
    EXPECT_EQ(Vrek::QuickRaceManager::Current(), nullptr);
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");
    EXPECT_EQ(eng::Entity::Find(Vrek::QuickRaceManager::kCarrierName), nullptr);
}

}  // namespace
}  // namespace content
