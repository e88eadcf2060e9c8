#include "game/shell/splash_screen.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/shell/qel_scene_controller.h"
#include "game/vehicles/audio/sound_manager.h"

void SplashScreen::Awake() {
    currentSceneName = eng::SceneManager::ActiveSceneName();
}

void SplashScreen::Start() {
    StartRoutine(Splash());
    if (currentSceneName != kLogoSceneName) return;
    if (Vrek::SoundManager* sound = Vrek::SoundManager::instance.Get()) {
        sound->PlayIntroSound();
    } else {
        eng::Log::Warning("There is no sound manager in the logo scene; the intro stays silent");
    }
}

eng::Routine SplashScreen::Splash() {
    fadeOut_ = StartRoutine(FadeOut(fadeSpeed));
    co_await eng::WaitForSeconds{kHoldSeconds};
    // A slow fade-out still running would fight the fade-in over the overlay.
    StopRoutine(fadeOut_);
    co_await FadeIn(2 * fadeSpeed);
}

eng::Routine SplashScreen::FadeOut(float speed) {
    // Started in the scene's first frame, before it is drawn: a clear overlay is covered at once,
    // so the logo does not flash before the fade uncovers it.
    const eng::Image* fade = screenFade.Get();
    if (fade == nullptr || fade->GetColor().a > 0) co_return;
    float alpha = speed > 0 ? 1.0f : 0.0f;
    SetAlpha(alpha);
    while (alpha > 0) {
        co_await eng::NextFrame{};
        alpha = std::max(0.0f, alpha - eng::Time::DeltaTime() * speed);
        SetAlpha(alpha);
    }
}

eng::Routine SplashScreen::FadeIn(float speed) {
    float alpha = speed > 0 ? 0.0f : 1.0f;
    SetAlpha(alpha);
    while (alpha < 1) {
        co_await eng::NextFrame{};
        alpha = std::min(1.0f, alpha + eng::Time::DeltaTime() * speed);
        SetAlpha(alpha);
    }
    co_await eng::NextFrame{};
    LoadMenu();
}

void SplashScreen::LoadMenu() const {
    Vrek::QelSceneController* loader = Vrek::QelSceneController::Current();
    if (loader != nullptr && loader->LoadScene(menuScene)) return;
    // Without the loader, or with the load refused, the game would stay on the covered logo for
    // good.
    eng::Log::Error(fmt::format("{}; loading '{}' directly",
                                loader == nullptr ? "There is no scene loader in the logo scene"
                                                  : "The scene loader refused the menu",
                                menuScene));
    eng::SceneManager::LoadScene(menuScene);
}

void SplashScreen::SetAlpha(float alpha) const {
    if (eng::Image* fade = screenFade.Get()) fade->SetAlpha(alpha);
}
