#pragma once

#include <string>
#include <string_view>

namespace Vrek {

// The kit menu's wallet (and the single-driver championship browser's). All of its state is
// class-level and lives for the whole run; the kit menu stores the balance itself, in the
// preferences store under "Currency". The race records its rewards here as pending, and they are
// kept in the preferences store too until the kit menu pays them in with PayInRaceRewards, so a
// run that ends before the player next opens the kit menu loses nothing.
class PlayerData {
public:
    PlayerData() = delete;

    static constexpr std::string_view kCurrencyKey = "Currency";
    // Preferences keys of the race rewards not yet paid in.
    static constexpr std::string_view kPendingWinningsKey = "PendingRaceWinnings";
    static constexpr std::string_view kPendingVehicleKey = "PendingRaceVehicle";
    static constexpr std::string_view kPendingTrackKey = "PendingRaceTrack";
    static constexpr int kStartingCurrency = 100000;

    static int startingCurrency;
    static int currency;
    static int winnings;  // race rewards not yet paid in
    static std::string winningVehicle;
    static std::string winningTrack;

    // What PayInRaceRewards paid in.
    struct PaidRewards {
        int credits = 0;
        std::string vehicle;  // the car's resourceName, or empty
        std::string track;    // the track's or event's name, or empty
        bool Any() const { return credits != 0 || !vehicle.empty() || !track.empty(); }
    };

    static void NewData() { currency = startingCurrency; }
    // Adds a race reward to the pending winnings (stored at once); the balance is not changed.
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
    // A car or track won by a race, pending (stored at once) until it is paid in.
    static void UnlockVehicle(std::string_view name);
    static void UnlockTrack(std::string_view name);

    // Pays the pending race rewards, those of an earlier run included, into the balance and
    // unlocks the car and track they won. The caller stores the balance, then calls
    // SavePendingRewards, so a reward is neither lost nor paid twice.
    static PaidRewards PayInRaceRewards();
    // Stores the pending rewards as they are in memory (none left: the keys are deleted).
    static void SavePendingRewards();

    // Back to the state of a new run (nothing stored is touched).
    static void ResetState();

private:
    // Takes the rewards an earlier run left pending, once per run, before the first change.
    static void TakeStoredRewards();
    static bool storedRewardsTaken_;
};

}  // namespace Vrek
