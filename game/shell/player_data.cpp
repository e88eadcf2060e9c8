/*
 * Holds the balance and the unpaid race rewards in static fields and mirrors the rewards in the
 * preferences store. Recording a reward first merges what an earlier run left stored, then writes
 * the combined state back. Paying in changes the balance and clears the rewards in memory, while
 * the stored copies stay until SavePendingRewards runs.
 */
#include "game/shell/player_data.h"

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/shell/credits.h"

namespace Vrek {

int PlayerData::startingCurrency = PlayerData::kStartingCurrency;
int PlayerData::currency = 0;
int PlayerData::winnings = 0;
std::string PlayerData::winningVehicle;
std::string PlayerData::winningTrack;
bool PlayerData::storedRewardsTaken_ = false;

namespace {

// Initialising this constant is what registers the reset; its value is never read.
[[maybe_unused]] const bool kResetHookAdded = [] {
    eng::Engine::AddResetHook(&PlayerData::ResetState);
    return true;
}();

void StoreText(std::string_view key, const std::string& value) {
    if (value.empty())
        eng::PlayerPrefs::DeleteKey(key);
    else
        eng::PlayerPrefs::SetString(key, value);
}

}  // namespace

void PlayerData::TakeStoredRewards() {
    if (storedRewardsTaken_) return;
    // The stored amount mirrors the one in memory, so a second read would count it twice: with 500
    // stored and 200 added, both hold 700, and reading again would make 1400.
    storedRewardsTaken_ = true;
    using eng::PlayerPrefs;
    if (PlayerPrefs::HasKey(kPendingWinningsKey))
        winnings = AddCredits(winnings, PlayerPrefs::GetInt(kPendingWinningsKey));
    // A name already set in memory wins over the stored one.
    if (winningVehicle.empty()) winningVehicle = PlayerPrefs::GetString(kPendingVehicleKey);
    if (winningTrack.empty()) winningTrack = PlayerPrefs::GetString(kPendingTrackKey);
}

void PlayerData::SavePendingRewards() {
    if (winnings != 0)
        eng::PlayerPrefs::SetInt(kPendingWinningsKey, winnings);
    else
        eng::PlayerPrefs::DeleteKey(kPendingWinningsKey);
    StoreText(kPendingVehicleKey, winningVehicle);
    StoreText(kPendingTrackKey, winningTrack);
}

void PlayerData::AddCurrency(int amount) {
    TakeStoredRewards();
    // Rewards of several races add up until they are paid in.
    winnings = AddCredits(winnings, amount);
    SavePendingRewards();
}

void PlayerData::DeductCurrency(int amount) {
    // The amount is widened before it is negated, because negating the lowest int would overflow.
    if (currency >= 1) currency = AddCredits(currency, -int64_t{amount});
}

void PlayerData::AddWinnings() {
    currency = AddCredits(currency, winnings);
    winnings = 0;
}

void PlayerData::ClearData() {
    eng::PlayerPrefs::DeleteAll();
    currency = startingCurrency;
    eng::Log::Info("Player data has been reset.");
}

void PlayerData::Unlock(std::string_view name) {
    eng::PlayerPrefs::SetInt(name, 1);
}

void PlayerData::UnlockVehicle(std::string_view name) {
    // Without this, the save below would overwrite credits still stored from an earlier run with
    // the zero in memory. There is one slot for a car, so a second win before payment replaces the
    // first.
    TakeStoredRewards();
    winningVehicle = name;
    SavePendingRewards();
}

void PlayerData::UnlockTrack(std::string_view name) {
    TakeStoredRewards();
    winningTrack = name;
    SavePendingRewards();
}

PlayerData::PaidRewards PlayerData::PayInRaceRewards() {
    TakeStoredRewards();
    // Copied first, because the steps below empty the fields that the caller is told about.
    PaidRewards paid{winnings, winningVehicle, winningTrack};
    AddWinnings();
    for (std::string* name : {&winningVehicle, &winningTrack}) {
        if (!name->empty()) Unlock(*name);
        name->clear();
    }
    return paid;
}

void PlayerData::ResetState() {
    startingCurrency = kStartingCurrency;
    currency = 0;
    winnings = 0;
    winningVehicle.clear();
    winningTrack.clear();
    // With the fields emptied as well, the next reward reads the stored ones afresh and counts
    // them once.
    storedRewardsTaken_ = false;
}

}  // namespace Vrek
