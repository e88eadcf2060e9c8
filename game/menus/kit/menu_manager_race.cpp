#include <algorithm>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "game/common/race_keys.h"
#include "game/menus/kit/kit_names.h"
#include "game/menus/kit/menu_manager.h"

namespace Vrek {

namespace {

constexpr int kMinLaps = 1;
constexpr int kMaxLaps = 1000;
// The adjuster's positions 1 to 7 choose Circuit to Drift; the two-team Runoff is not offered.
constexpr int kChoosableRaceTypes = 7;
constexpr int kDifficulties = 4;
constexpr std::string_view kNightSuffix = "Night";

}  // namespace

void MenuManager::AdjustRaceType(int val) {
    MenuTrack* track = CurrentTrack();
    if (track == nullptr) return;
    raceTypeIndex += val;
    if (raceTypeIndex <= 0) {
        raceTypeIndex = 1;
        track->raceType = RaceType::Circuit;
    } else {
        raceTypeIndex = std::min(raceTypeIndex, raceTypes);
        if (raceTypeIndex <= kChoosableRaceTypes)
            track->raceType = static_cast<RaceType>(raceTypeIndex - 1);
    }
    UpdateUI();
}

void MenuManager::AdjustLaps(int val) {
    if (MenuTrack* track = CurrentTrack())
        track->laps = std::clamp(track->laps + val, kMinLaps, kMaxLaps);
    UpdateUI();
}

void MenuManager::AdjustAiCount(int val) {
    if (MenuTrack* track = CurrentTrack())
        track->aiCount = std::clamp(track->aiCount + val, 0, std::max(maxOpponents, 0));
    UpdateUI();
}

void MenuManager::AdjustDayNight(int val) {
    if (MenuTrack* track = CurrentTrack())
        track->dayornight = std::clamp(track->dayornight + val, 0, 1);
    UpdateUI();
}

// Shown on the track screen only: the race takes its AI difficulty from the settings.
void MenuManager::AdjustAiDifficulty(int val) {
    MenuTrack* track = CurrentTrack();
    if (track == nullptr) return;
    aiDiffIndex += val;
    if (aiDiffIndex <= 0) {
        aiDiffIndex = 1;
        track->aiDifficulty = AiDifficulty::Custom;
    } else {
        aiDiffIndex = std::min(aiDiffIndex, kDifficulties);
        track->aiDifficulty = static_cast<AiDifficulty>(aiDiffIndex - 1);
    }
    UpdateUI();
}

std::string MenuManager::RaceSceneName() const {
    if (specialEvent) {
        const MenuSpecialEvents* event = CurrentSpecialEvent();
        return event != nullptr ? event->sceneName : std::string();
    }
    const MenuTrack* track = CurrentTrack();
    if (track == nullptr) return {};
    return track->dayornight == 1 ? track->sceneName + std::string(kNightSuffix) : track->sceneName;
}

void MenuManager::Play() {
    const MenuTrack* track = CurrentTrack();
    const std::string scene = RaceSceneName();
    if (!CanLaunch(track, "track", scene)) return;
    state = State::Loading;
    UpdateUI();
    StoreRaceKeys(*track);
    StartRoutine(LoadRaceScene(scene));
}

void MenuManager::PlaySpecialEvent() {
    const MenuSpecialEvents* event = CurrentSpecialEvent();
    const std::string scene = RaceSceneName();
    if (!CanLaunch(event, "event", scene)) return;
    state = State::Loading;
    UpdateUI();
    StoreRaceKeys(*event);
    eng::Log::Info(fmt::format("SETTING OPPONENTS: {}", event->aiCount));
    eng::Log::Info(fmt::format("SETTING LAPS: {}", event->laps));
    StartRoutine(LoadRaceScene(scene));
}

// Everything the launch needs, checked before anything changes: a press while the race loads, a
// locked item or car reached through a hidden button, and a scene the game does not have (which
// would hold the loading panel for good) all leave the menu as it is.
template <class Item>
bool MenuManager::CanLaunch(const Item* item, std::string_view what, const std::string& scene) {
    if (LoadPending()) {
        eng::Log::Info("Kit menu: the race is already loading");
        return false;
    }
    const MenuVehicle* car = CurrentVehicle();
    if (item == nullptr || car == nullptr) {
        eng::Log::Error(fmt::format("Kit menu: no race without a car and a {}", what));
        return false;
    }
    if (!item->unlocked || !car->unlocked) {
        eng::Log::Warning(fmt::format("Kit menu: {} is locked; no race until it is bought",
                                      item->unlocked ? car->name : item->name));
        return false;
    }
    // The scene comes from the screen the player is on; its item must be owned as well.
    const auto owned = [](const auto* entry) { return entry != nullptr && entry->unlocked; };
    if (!(specialEvent ? owned(CurrentSpecialEvent()) : owned(CurrentTrack()))) {
        eng::Log::Warning("Kit menu: the race's scene belongs to an item that is locked");
        return false;
    }
    if (scene.empty() || !eng::SceneManager::IsRegistered(scene)) {
        eng::Log::Error(
            fmt::format("Kit menu: {} '{}' has no scene '{}'", what, item->name, scene));
        return false;
    }
    return true;
}

template <class Item>
void MenuManager::StoreRaceKeys(const Item& item) {
    using eng::PlayerPrefs;
    if (const MenuVehicle* car = CurrentVehicle())
        PlayerPrefs::SetString(Keys::kPlayerVehicle, car->resourceName);
    PlayerPrefs::SetString(Keys::kRaceType, kit::RaceTypeName(item.raceType));
    PlayerPrefs::SetInt(Keys::kOpponents, item.aiCount);
    PlayerPrefs::SetInt(Keys::kLaps, item.laps);
    PlayerPrefs::SetInt(Keys::kDontUseRedLights, item.dontUseRedLights ? 1 : 0);
    PlayerPrefs::SetInt(Keys::kDontGetAgro, item.dontGetAgro ? 1 : 0);
}

// The menu's own load (not the scene loader's panel): the bar shows the engine's raw progress.
eng::Routine MenuManager::LoadRaceScene(std::string scene) {
    runtime_.load = eng::SceneManager::LoadSceneAsync(scene);
    if (runtime_.load == nullptr) {
        eng::Log::Error(fmt::format("Kit menu: scene '{}' could not be loaded", scene));
        state = State::Main;
        UpdateUI();
        co_return;
    }
    const std::shared_ptr<eng::AsyncOperation> load = runtime_.load;
    while (!load->IsDone()) {
        if (loadingBar) loadingBar->SetFillAmount(load->Progress());
        co_await eng::NextFrame{};
    }
}

}  // namespace Vrek
