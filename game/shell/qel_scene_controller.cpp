/*
 * Runs scene changes through one registered loader, one load at a time. LoadScene keeps the
 * running operation in load_, which doubles as the busy flag, shows the panel and starts
 * LoadRoutine, which repaints the progress once a frame. The end comes from the engine's
 * scene-loaded event, not from the routine: OnSceneLoaded frees load_ and hides the panel. Awake
 * has to register the instance before OnEnable, which subscribes just for the registered loader.
 */
#include "game/shell/qel_scene_controller.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/shell_hooks.h"

namespace Vrek {

eng::Handle<QelSceneController> QelSceneController::instance;

namespace {

// The engine's progress while the scene is not yet active.
constexpr float kEngineLoadedProgress = 0.9f;

}  // namespace

QelSceneController* QelSceneController::Current() {
    QelSceneController* current = instance.Get();
    return current != nullptr && !current->IsDestroyed() ? current : nullptr;
}

void QelSceneController::Awake() {
    // A copy made from a live loader starts with no load and no subscription of its own.
    load_.reset();
    loadedSubscription_ = -1;
    // The early return leaves instance on the first loader, so OnEnable on this copy sees another
    // Current() and does not subscribe.
    if (QelSceneController* first = Current(); first != nullptr && first != this) {
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    if (dontDestroyOnLoad) eng::KeepAcrossLoads(GetEntity());
}

void QelSceneController::OnEnable() {
    if (Current() != this || loadedSubscription_ >= 0) return;
    // The handler holds a handle, not a raw pointer, so an event arriving after the loader is gone
    // does nothing.
    loadedSubscription_ = eng::SceneManager::SubscribeSceneLoaded(
        [self = eng::Handle<QelSceneController>(this)](eng::Scene&) {
            if (QelSceneController* loader = self.Get()) loader->OnSceneLoaded();
        });
}

void QelSceneController::OnDisable() {
    if (loadedSubscription_ < 0) return;
    eng::SceneManager::UnsubscribeSceneLoaded(loadedSubscription_);
    loadedSubscription_ = -1;
}

bool QelSceneController::LoadScene(std::string_view sceneName) {
    if (IsLoading()) {
        eng::Log::Warning(
            fmt::format("A scene is already loading; the load of '{}' is ignored", sceneName));
        return false;
    }
    // Names are looked up in the game's scene list only, never taken as paths.
    if (!eng::SceneManager::IsRegistered(sceneName)) {
        eng::Log::Error(fmt::format("'{}' is not a scene of this game; staying in '{}'", sceneName,
                                    eng::SceneManager::ActiveSceneName()));
        return false;
    }
    load_ = eng::SceneManager::LoadSceneAsync(sceneName);
    // A null operation leaves load_ empty, so IsLoading() stays false and a later request can
    // still start.
    if (!load_) return false;
    eng::Log::Info(fmt::format("Loading scene '{}'", sceneName));
    SetPanelShown(true);
    // The routine gets its own shared pointer, so it can go on polling the operation after
    // OnSceneLoaded has reset load_.
    StartRoutine(LoadRoutine(load_));
    return true;
}

bool QelSceneController::LoadWithOrWithoutLoader(std::string_view sceneName) {
    if (QelSceneController* loader = Current()) return loader->LoadScene(sceneName);
    eng::Log::Warning(kNoLoaderWarning);
    return eng::SceneManager::LoadScene(sceneName);
}

bool QelSceneController::ReloadScene() {
    // Points are taken back after the load is accepted; a second press during the load returns
    // here and cannot revert them twice.
    if (!LoadScene(eng::SceneManager::ActiveSceneName())) return false;
    ShellHooks::RevertChampionshipPoints();
    return true;
}

bool QelSceneController::ExitToMenu() {
    if (!LoadScene(menuScene)) return false;
    ShellHooks::DiscardChampionship();
    ShellHooks::DiscardQuickRace();
    return true;
}

float QelSceneController::LoadedFraction(float engineProgress) {
    // A progress of 0.45 gives 0.5 and 0.9 gives 1; the clamp holds anything above 0.9 at 1.
    return eng::Mathf::Clamp01(engineProgress / kEngineLoadedProgress);
}

std::string QelSceneController::ProgressText(float fraction) {
    // Rounded to a thousandth of a percent first, so 0.45 does not read as 44.99999 -> "44%".
    const double percent = std::round(static_cast<double>(fraction) * 100000.0) / 1000.0;
    return fmt::format("{}%", static_cast<int>(std::floor(percent)));
}

eng::Routine QelSceneController::LoadRoutine(std::shared_ptr<eng::AsyncOperation> load) {
    while (!load->IsDone()) {
        ShowProgress(load->Progress());
        co_await eng::NextFrame{};
    }
    ShowProgress(load->Progress());
}

void QelSceneController::ShowProgress(float engineProgress) const {
    const float fraction = LoadedFraction(engineProgress);
    if (eng::Image* bar = progressBar.Get()) bar->SetFillAmount(fraction);
    if (eng::Text* text = progressText.Get()) text->SetText(ProgressText(fraction));
}

void QelSceneController::SetPanelShown(bool shown) const {
    if (eng::Entity* panel = loadingPanel.Get()) panel->SetActive(shown);
}

void QelSceneController::OnSceneLoaded() {
    // The event also comes for loads started elsewhere; an operation still running stays in load_,
    // and LoadScene keeps refusing.
    if (load_ && load_->IsDone()) load_.reset();
    eng::Time::SetTimeScale(1);
    eng::AudioListener::SetVolume(1);
    SetPanelShown(false);
}

}  // namespace Vrek
