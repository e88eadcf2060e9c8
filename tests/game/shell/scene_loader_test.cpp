/*
 * Checks the loader that takes the game from scene to scene behind a progress panel. LoadScene
 * shows the panel at once, later frames move the progress and activate the scene, and the end of
 * the load hides the panel and lets the next load begin. The fixture registers small scenes that
 * count their builds and starts in Logo; MakeLoader wires up a loader by hand. Time scale,
 * listener volume, the current loader and the shell hooks are shared by the whole process, so
 * tests set them and check them directly.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/shell_hooks.h"

namespace Vrek {
namespace {

class SceneLoaderTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Logo", "MainMenu25", "Oval"}) {
            // The lambda keeps the bare pointer `name`, which is fine because it points at a
            // string literal. It also keeps `this`, so these scenes can only be built while the
            // fixture lives.
            eng::SceneManager::Register(name, -1, [this, name](eng::Scene&) {
                ++builds[name];
                eng::Entity::Create(std::string(name) + "Root");
            });
        }
        eng::SceneManager::LoadScene("Logo");
        RunFrames(1);
    }

    // A loader as the logo scene holds it: its panel with a bar and a percentage below it.
    QelSceneController& MakeLoader(const std::string& name = "SceneController") {
        eng::Entity& root = eng::Entity::Create(name);
        // The panel hangs below the loader's object, so it is kept across loads with the first
        // loader and goes together with a rejected copy.
        eng::Entity& panel = eng::Entity::Create("LoadingPanel", root.GetTransform());
        eng::Entity& bar = eng::Entity::Create("Bar", panel.GetTransform());
        eng::Entity& text = eng::Entity::Create("Percent", panel.GetTransform());
        panel.SetActive(false);
        auto& image = bar.AddComponent<eng::Image>();
        auto& percent = text.AddComponent<eng::Text>();
        // Added last: a copy destroys its object as it wakes.
        auto& loader = root.AddComponent<QelSceneController>();
        loader.loadingPanel = &panel;
        loader.progressBar = &image;
        loader.progressText = &percent;
        return loader;
    }

    std::map<std::string, int> builds;
};

TEST_F(SceneLoaderTest, ProgressTextFollowsTheEngineProgress) {
    struct Case {
        float engineProgress;
        const char* text;
    };
    // The expected texts treat 0.9 of engine progress as complete and round down: 0.405 / 0.9 is
    // 0.45, so 45%, and 0.8991 / 0.9 is 0.999, still 99%. Values outside the range are held at 0%
    // and 100%.
    for (const Case& c :
         {Case{0, "0%"}, Case{0.405f, "45%"}, Case{0.45f, "50%"}, Case{0.8991f, "99%"},
          Case{0.9f, "100%"}, Case{1, "100%"}, Case{-0.2f, "0%"}}) {
        EXPECT_EQ(
            QelSceneController::ProgressText(QelSceneController::LoadedFraction(c.engineProgress)),
            c.text)
            << c.engineProgress;
    }
}

TEST_F(SceneLoaderTest, LoadShowsThePanelAndItsProgressUntilTheSceneIsUp) {
    QelSceneController& loader = MakeLoader();
    ASSERT_TRUE(loader.LoadScene("Oval"));
    // Checked before a frame has run: the panel must already be up, with the text and bar back at
    // zero.
    EXPECT_TRUE(loader.loadingPanel->ActiveSelf());
    EXPECT_EQ(loader.progressText->GetText(), "0%");
    EXPECT_FLOAT_EQ(loader.progressBar->FillAmount(), 0);

    RunFrames(2);  // the first boundary takes the engine to 0.9, which the next frame shows
    EXPECT_EQ(loader.progressText->GetText(), "100%");
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Oval") << "activated at the second boundary";
    EXPECT_FALSE(loader.loadingPanel->ActiveSelf()) << "hidden once the scene has loaded";
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_EQ(QelSceneController::Current(), &loader) << "kept across the load";
}

TEST_F(SceneLoaderTest, SecondLoadWhileOneRunsIsIgnored) {
    QelSceneController& loader = MakeLoader();
    ASSERT_TRUE(loader.LoadScene("MainMenu25"));
    // One frame leaves the load under way, since activation comes at the second boundary. The
    // calls below therefore meet a busy loader.
    RunFrames(1);
    EXPECT_FALSE(loader.LoadScene("MainMenu25")) << "a double press of Continue";
    EXPECT_FALSE(loader.ExitToMenu());
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "already loading"));
    // More frames than one load needs, so a second load that had been queued instead of refused
    // would show up as a second build.
    RunFrames(4);
    EXPECT_EQ(builds["MainMenu25"], 1);

    EXPECT_TRUE(loader.LoadScene("Oval")) << "once the load is over, loads are taken again";
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Oval");
}

TEST_F(SceneLoaderTest, UnknownSceneIsRefusedAndTheGameStaysWhereItIs) {
    QelSceneController& loader = MakeLoader();
    // A plain unknown name, one shaped like a path and an empty one are refused alike, before the
    // panel shows or a load is marked as running.
    for (const char* name : {"Nowhere", "../../prefs.json", ""}) {
        EXPECT_FALSE(loader.LoadScene(name)) << name;
        EXPECT_FALSE(loader.IsLoading());
        EXPECT_FALSE(loader.loadingPanel->ActiveSelf()) << "no panel left showing";
    }
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "'Nowhere' is not a scene of this game"));
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Logo");
    EXPECT_TRUE(loader.LoadScene("Oval")) << "nothing was left half started";
}

TEST_F(SceneLoaderTest, AnySceneLoadResetsTimeScaleListenerVolumeAndPanel) {
    QelSceneController& loader = MakeLoader();
    RunFrames(1);
    // The second pass goes round the loader and calls SceneManager itself, so the resets must
    // follow from a scene having loaded and not from the loader's own LoadScene.
    for (const bool throughLoader : {true, false}) {
        // Frames still have to carry the load through while game time stands still.
        eng::Time::SetTimeScale(0);  // a paused race
        eng::AudioListener::SetVolume(0.2f);
        loader.loadingPanel->SetActive(true);
        if (throughLoader) {
            ASSERT_TRUE(loader.LoadScene("Oval"));
        } else {
            eng::SceneManager::LoadScene("MainMenu25");
        }
        RunFrames(3);
        EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1) << throughLoader;
        EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 1);
        EXPECT_FALSE(loader.loadingPanel->ActiveSelf());
    }
}

TEST_F(SceneLoaderTest, FirstLoaderWinsAndLaterCopiesDestroyThemselves) {
    QelSceneController& first = MakeLoader();
    RunFrames(1);
    // The registered Logo scene builds only a root object, so the second copy that a real logo
    // scene would bring is made by hand below.
    ASSERT_TRUE(first.LoadScene("Logo"));  // a logo scene loaded again brings a second copy
    RunFrames(2);
    // A handle and not a reference, because the object is destroyed during the next frame and the
    // handle can then be asked whether it is gone.
    const eng::Handle<QelSceneController> later = &MakeLoader("SceneController");
    EXPECT_EQ(QelSceneController::Current(), &first);
    RunFrames(1);
    EXPECT_FALSE(later) << "the copy destroys its own object";
    EXPECT_EQ(eng::Entity::FindObjectsOfType<QelSceneController>().size(), 1u);

    ASSERT_TRUE(first.LoadScene("Oval"));
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Oval");
    EXPECT_FALSE(first.loadingPanel->ActiveSelf()) << "the copy's going left the first subscribed";
}

TEST_F(SceneLoaderTest, ExitToMenuDiscardsTheCarriedContextsAndReloadRevertsPoints) {
    QelSceneController& loader = MakeLoader();
    int championships = 0, quickRaces = 0, reverts = 0;
    ShellHooks::SetDiscardChampionship([&] { ++championships; });
    ShellHooks::SetDiscardQuickRace([&] { ++quickRaces; });
    ShellHooks::SetRevertChampionshipPoints([&] { ++reverts; });
    // Leaves Logo first, so that the reload has Oval to build again: its count goes from 1 to 2.
    ASSERT_TRUE(loader.LoadScene("Oval"));
    RunFrames(3);

    ASSERT_TRUE(loader.ReloadScene());
    // The refused call must not reach the revert hook either; otherwise a double press would take
    // the points back twice.
    EXPECT_FALSE(loader.ReloadScene()) << "a second press while reloading";
    RunFrames(3);
    EXPECT_EQ(builds["Oval"], 2);
    EXPECT_EQ(reverts, 1) << "the race's points are taken back once";

    ASSERT_TRUE(loader.ExitToMenu());
    EXPECT_FALSE(loader.ExitToMenu());
    // Counted before a frame runs: the hooks fire within ExitToMenu itself, and the refused second
    // call adds nothing.
    EXPECT_EQ(championships, 1);
    EXPECT_EQ(quickRaces, 1);
    RunFrames(3);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "MainMenu25");

    // The scene name has to be checked before the hooks run. In the other order a failed exit
    // would leave the player in a race whose contexts were already thrown away.
    loader.menuScene = "Missing";
    EXPECT_FALSE(loader.ExitToMenu());
    EXPECT_EQ(quickRaces, 1) << "a refused exit leaves the race's contexts alone";
}

}  // namespace
}  // namespace Vrek
