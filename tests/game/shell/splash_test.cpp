/*
 * Plays the splash screen in small scenes built in code and samples the overlay's alpha, the
 * playing voices and the active scene at chosen times. The splash starts covered, fades out at
 * fadeSpeed, begins to cover again at 4 s at twice that speed, and asks for the menu once covered.
 * LoadLogo registers and loads the scene and stops just before the splash's first frame, so times
 * in the tests count from there. The last tests take away the loader or keep it busy, and the menu
 * must still open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/image.h"
#include "game/shell/qel_scene_controller.h"
#include "game/shell/splash_screen.h"
#include "game/vehicles/audio/sound_manager.h"

namespace {

// A logo scene as the game holds it: the overlay (clear as authored), the splash, the loader and
// a sound manager with its intro.
class SplashTest : public eng::testing::EngineTest {
protected:
    // The intro is synthesised so that no audio file is needed, and the menu is an empty scene
    // that merely has to become active.
    void SetUp() override {
        EngineTest::SetUp();
        intro_ = &eng::Assets::CreateData<eng::AudioClip>(
            "Test/Intro", eng::AudioClip::Synthesize(
                              "intro", 3, [](float t) { return std::sin(t * 900); }, 8000));
        eng::SceneManager::Register("Menu", -1, [](eng::Scene&) {});
    }

    void LoadLogo(const std::string& sceneName, float fadeSpeed) {
        // The builder runs when the scene loads, not here, so the speed is captured by value.
        eng::SceneManager::Register(sceneName, 1, [this, fadeSpeed](eng::Scene&) {
            auto& fade = eng::Entity::Create("Fade").AddComponent<eng::Image>();
            fade.SetColor({0, 0, 0.1f, 0});
            eng::Entity::Create("SceneController").AddComponent<Vrek::QelSceneController>();
            eng::Entity& sound = eng::Entity::Create("SoundManager");
            // Keeps the source from starting by itself, so a voice playing the intro was started
            // on request.
            sound.AddComponent<eng::AudioSource>().SetPlayOnAwake(false);
            sound.AddComponent<Vrek::SoundManager>().defaultSounds.introSound = intro_;
            auto& splash = eng::Entity::Create("SplashScreen").AddComponent<SplashScreen>();
            splash.screenFade = &fade;
            splash.fadeSpeed = fadeSpeed;
            splash.menuScene = "Menu";
        });
        eng::SceneManager::LoadScene(sceneName);
        RunFrames(1);  // the scene is up at the end of this frame; its first frame is the next
    }

    // Looks the overlay up afresh because each load builds a new one. Call it only while a scene
    // with a "Fade" entity is up, as the result of Find is used unchecked.
    static float Alpha() {
        return eng::Entity::Find("Fade")->GetComponent<eng::Image>()->GetColor().a;
    }
    // Compares the clip itself, so another sound that happens to play doesn't count as the intro.
    bool IntroPlaying() const {
        for (const eng::Voice& voice : eng::AudioSystem::Get().PlayingVoices()) {
            if (voice.clip == intro_.Get()) return true;
        }
        return false;
    }
    static std::string Scene() { return eng::SceneManager::ActiveSceneName(); }

    eng::Handle<eng::AudioClip> intro_;
};

TEST_F(SplashTest, TimelineOfTheFadesTheIntroAndTheMenuLoad) {
    LoadLogo("LogoScreen", 0.5f);
    // The window draws at the frame's render step: what it shows of the splash's first frame.
    struct AlphaAtDraw final : eng::FrameDrawer {
        // A value no fade produces, so a drawer that was not called fails the check.
        float alpha = -1;
        void DrawFrame() override { alpha = Alpha(); }
    } firstDrawn;
    eng::Engine::Tick(kFrame, &firstDrawn);
    EXPECT_FLOAT_EQ(firstDrawn.alpha, 1)
        << "covered in the first frame drawn: no flash of the logo";
    struct Step {
        float until;  // seconds since the splash's first frame
        float alpha;
        const char* scene;
    };
    // The hand-made tick has already used one frame, and each later run covers only the time left
    // to the next step.
    float elapsed = kFrame;
    // At speed 0.5 the fade-out gives 1 - 0.5 * 1 = 0.5 at 1 s and reaches 0 at 2 s. Covering
    // starts at 4 s at 1 per second, so 4.5 s gives 0.5 and 4.98 s gives 0.98, just short of the
    // menu load.
    for (const Step& s : {Step{1.0f, 0.5f, "LogoScreen"}, Step{2.05f, 0, "LogoScreen"},
                          Step{3.95f, 0, "LogoScreen"}, Step{4.5f, 0.5f, "LogoScreen"},
                          Step{4.98f, 0.98f, "LogoScreen"}}) {
        RunSeconds(s.until - elapsed);
        elapsed = s.until;
        EXPECT_NEAR(Alpha(), s.alpha, 0.04f) << "at " << s.until << " s";
        EXPECT_EQ(Scene(), s.scene) << "at " << s.until << " s";
        if (s.until < 1.5f) {
            EXPECT_TRUE(IntroPlaying());
        }
    }
    ASSERT_TRUE(RunUntil([] { return Scene() == "Menu"; }, 10));
    // The splash can also load the menu without a loader, so the missing message shows that the
    // normal route was taken.
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "no scene loader"));
}

TEST_F(SplashTest, AnotherLogoSceneFadesAndLoadsButPlaysNoIntro) {
    LoadLogo("StudioLogo", 0.5f);
    RunFrames(3);
    EXPECT_FALSE(IntroPlaying());
    // The scene name decides about the intro alone; the fade has begun here as well.
    EXPECT_LT(Alpha(), 1);
    EXPECT_TRUE(RunUntil([] { return Scene() == "Menu"; }, 400));
}

TEST_F(SplashTest, SpeedOfZeroOrLessIsInstant) {
    for (const float speed : {0.0f, -1.0f}) {
        LoadLogo("LogoScreen", speed);
        RunFrames(1);
        EXPECT_FLOAT_EQ(Alpha(), 0) << speed;
        // One frame plus 3.95 s is still short of the 4 s mark; the further 0.05 s crosses it, and
        // the overlay jumps from 0 to 1.
        RunSeconds(3.95f);
        EXPECT_FLOAT_EQ(Alpha(), 0);
        RunSeconds(0.05f);
        EXPECT_FLOAT_EQ(Alpha(), 1) << "covered at once at 4 s";
        EXPECT_TRUE(RunUntil([] { return Scene() == "Menu"; }, 4));
    }
}

TEST_F(SplashTest, SlowFadeOutIsStoppedWhenTheFadeInStarts) {
    LoadLogo("LogoScreen", 0.1f);  // the fade-out would take 10 s
    RunSeconds(3.95f);
    // 3.95 s at 0.1 per second leaves about 0.6, so the fade-out is far from done when the cover
    // starts.
    EXPECT_NEAR(Alpha(), 0.6f, 0.02f);
    float last = -1;
    for (int i = 0; i < 60; ++i) {
        RunFrames(1);
        // The first frames are skipped because the switch at 4 s drops the overlay from about 0.6
        // to 0. From then on a fall would mean that the old fade-out was still running.
        if (i > 6) {
            EXPECT_GE(Alpha(), last) << "only the fade-in moves the overlay now";
        }
        last = Alpha();
    }
    // The 60 frames last about a second and end near 4.95 s: 0.95 * 0.2 = 0.19.
    EXPECT_NEAR(Alpha(), 0.19f, 0.03f) << "0.2 per second from 0 at 4 s";
}

// The authored alpha decides: a clear overlay is covered at the start and faded out, while one
// already visible keeps its 0.4. This scene has no sound manager and no loader either, and both
// absences are logged without stopping the menu load.
TEST_F(SplashTest, OverlayVisibleAsAuthoredIsNotFadedOut) {
    eng::SceneManager::Register("LogoScreen", 1, [](eng::Scene&) {
        auto& fade = eng::Entity::Create("Fade").AddComponent<eng::Image>();
        fade.SetColor({0, 0, 0, 0.4f});
        auto& splash = eng::Entity::Create("SplashScreen").AddComponent<SplashScreen>();
        splash.screenFade = &fade;
        splash.menuScene = "Menu";
    });
    eng::SceneManager::LoadScene("LogoScreen");
    RunSeconds(3);
    EXPECT_FLOAT_EQ(Alpha(), 0.4f);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "no sound manager"));
    EXPECT_TRUE(RunUntil([] { return Scene() == "Menu"; }, 200)) << "without a loader too";
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "no scene loader"));
}

// Another load still running when the splash asks for the menu: the loader refuses, and the splash
// loads the menu itself instead of staying on its covered logo.
TEST_F(SplashTest, AMenuLoadTheLoaderRefusesIsMadeDirectly) {
    eng::SceneManager::Register("Elsewhere", -1, [](eng::Scene&) {});
    LoadLogo("LogoScreen", 0.5f);
    RunSeconds(4.5f);  // covering again
    // Waits for full cover, the moment at which the splash is about to ask for the menu. Keeping
    // the loader busy much earlier could let the other scene replace the splash before it asks.
    ASSERT_TRUE(RunUntil([] { return Alpha() >= 1; }, 60));
    ASSERT_TRUE(Vrek::QelSceneController::Current()->LoadScene("Elsewhere"));
    RunFrames(1);
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "refused the menu; loading 'Menu' directly"));
    EXPECT_TRUE(RunUntil([] { return Scene() == "Menu"; }, 10));
}

}  // namespace
