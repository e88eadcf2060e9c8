#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"
#include "game/shell/player_data.h"

namespace Vrek {

namespace {

bool StoredFlag(std::string_view key) {
    return eng::PlayerPrefs::GetInt(key, 0) == 1;
}

void StoreFlag(std::string_view key) {
    eng::PlayerPrefs::SetInt(key, 1);
}

}  // namespace

void MenuManager::LocalSave() {
    eng::PlayerPrefs::SetInt(KitKeys::kCurrency, PlayerData::currency);
    for (const MenuVehicle& car : menuVehicles) {
        if (car.unlocked) StoreFlag(car.resourceName);
    }
    for (const MenuTrack& track : menuTracks) {
        if (track.unlocked) StoreFlag(track.name);
    }
    for (const MenuSpecialEvents& event : menuSpecialEvents) {
        if (event.unlocked) StoreFlag(event.name);
    }
    // Without the championship browser in the scene there are no championships to store.
    if (unlockedChampionships) {
        for (const std::string& name : unlockedChampionships())
            StoreFlag(name);
    }
    eng::Log::Info("Local Data Saved!");
    UpdateUI();
}

// What is stored unlocks; an item not stored keeps what it was authored with.
void MenuManager::LocalLoad() {
    if (eng::PlayerPrefs::HasKey(KitKeys::kCurrency))
        PlayerData::currency = eng::PlayerPrefs::GetInt(KitKeys::kCurrency);
    for (MenuVehicle& car : menuVehicles) {
        if (StoredFlag(car.resourceName)) car.unlocked = true;
    }
    for (MenuTrack& track : menuTracks) {
        if (StoredFlag(track.name)) track.unlocked = true;
    }
    for (MenuSpecialEvents& event : menuSpecialEvents) {
        if (StoredFlag(event.name)) event.unlocked = true;
    }
    eng::Log::Info("Local Data Loaded!");
    UpdateUI();
}

// Cars are flagged here under their display name, which the load does not read; and the track
// raced at "Wanganui" is flagged whether it is owned or not, so it is owned from the next visit.
void MenuManager::CheckForUnlockedVehiclesAndTracks() {
    for (const MenuVehicle& car : menuVehicles) {
        if (car.unlocked) StoreFlag(car.name);
    }
    for (const MenuTrack& track : menuTracks) {
        if (track.unlocked || track.sceneName == KitKeys::kAlwaysFlaggedScene)
            StoreFlag(track.name);
    }
    for (const MenuSpecialEvents& event : menuSpecialEvents) {
        if (event.unlocked) StoreFlag(event.name);
    }
}

void MenuManager::PayInRaceRewards() {
    const PlayerData::PaidRewards paid = PlayerData::PayInRaceRewards();
    if (!paid.Any()) return;
    for (MenuVehicle& car : menuVehicles) {
        if (!paid.vehicle.empty() && car.resourceName == paid.vehicle) car.unlocked = true;
    }
    for (MenuTrack& track : menuTracks) {
        if (!paid.track.empty() && track.name == paid.track) track.unlocked = true;
    }
    for (MenuSpecialEvents& event : menuSpecialEvents) {
        if (!paid.track.empty() && event.name == paid.track) event.unlocked = true;
    }
    eng::Log::Info(fmt::format("Kit menu: race rewards paid in: {}", CreditText(paid.credits)));
    // The balance first, then the pending rewards cleared: a reward is never lost between them.
    LocalSave();
    PlayerData::SavePendingRewards();
}

}  // namespace Vrek
