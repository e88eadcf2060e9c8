#pragma once

#include <string>
#include <string_view>

namespace Vrek {

// The kit menu's wallet (and the single-driver championship browser's). All of its state is
// class-level and lives for the whole run; the kit menu stores the balance itself, in the
// preferences store under "Currency". The race records its rewards here as pending; the kit menu
// pays them in with PayInRaceRewards when it starts.
class PlayerData {
public:
    PlayerData() = delete;

    static constexpr std::string_view kCurrencyKey = "Currency";
    static constexpr int kStartingCurrency = 100000;

    static int startingCurrency;
    static int currency;
    static int winnings;  // race rewards not yet paid in
    static std::string winningVehicle;
    static std::string winningTrack;

    static void NewData() { currency = startingCurrency; }
    // Adds a race reward to the pending winnings; the balance is not changed.
    static void AddCurrency(int amount);
    // Deducts only from a balance of at least 1 (a balance may go below 0).
    static void DeductCurrency(int amount);
    static void AddWinnings();
    // Deletes every preference and starts the balance again.
    static void ClearData();
    // The kit menu's local save and load store the balance.
    static void SaveCurrency() {}
    static void LoadCurrency() {}
    static void Unlock(std::string_view name);
    static void UnlockVehicle(std::string_view name) { winningVehicle = name; }
    static void UnlockTrack(std::string_view name) { winningTrack = name; }

    // Pays the pending race rewards into the balance and unlocks the car and track they won.
    // The caller stores the balance afterwards.
    static void PayInRaceRewards();

    // Back to the state of a new run (nothing stored is touched).
    static void ResetState();
};

}  // namespace Vrek
