/*
 * Keeps a balance and a separate pot of pending race rewards in static state. AddCurrency and the
 * inline unlock setters only fill the pending side, and PayInRaceRewards moves it into the balance
 * and the unlock flags. The balance is only changed in memory here.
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

namespace {

[[maybe_unused]] const bool kResetHookAdded = [] {
    eng::Engine::AddResetHook(&PlayerData::ResetState);
    return true;
}();

// Clearing the name afterwards means a repeated payout does not unlock it again.
void UnlockAndForget(std::string& name) {
    if (name.empty()) return;
    PlayerData::Unlock(name);
    name.clear();
}

}  // namespace

void PlayerData::AddCurrency(int amount) {
    // Rewards of several races add up until they are paid in.
    winnings = AddCredits(winnings, amount);
}

void PlayerData::DeductCurrency(int amount) {
    // The amount is widened before it is negated, because the lowest int has no positive int
    // counterpart. A balance of 50 less 80 becomes -30, and further deductions then do nothing.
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

void PlayerData::PayInRaceRewards() {
    AddWinnings();
    UnlockAndForget(winningVehicle);
    UnlockAndForget(winningTrack);
}

void PlayerData::ResetState() {
    startingCurrency = kStartingCurrency;
    currency = 0;
    winnings = 0;
    winningVehicle.clear();
    winningTrack.clear();
}

}  // namespace Vrek
