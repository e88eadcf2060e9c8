#pragma once

#include <string>
#include <string_view>

namespace eng {
class SaveBatch;
}

// The main menu's wallet. All of its state is class-level and lives for the whole run; the balance
// is kept in the save file under "Currency", written before each operation returns so that a
// cloud backup taken afterwards holds it. The operations refuse nothing: callers check that the
// balance covers a price before they deduct it.
//
// The pending championship prize (winnings, the championship it unlocks, a trophy) is set by the
// teams championship hub and the winners' ceremony and paid by the main menu. It is kept in the
// save file too until it is paid, so closing the game on the way to the menu does not lose it:
// writers use SetChampionshipReward / SetChampionshipTrophyIndex, or SavePendingRewards after
// changing the fields themselves.
class PlayerInfo {
public:
    PlayerInfo() = delete;

    static constexpr std::string_view kCurrencyKey = "Currency";
    static constexpr std::string_view kPendingRewardKey = "PendingChampionshipReward";
    static constexpr int kStartingCurrency = 100000;

    static int startingCurrency;
    static int currency;
    static int winnings;                     // credits won and not yet paid in
    static std::string winningVehicle;       // set by UnlockVehicle only
    static std::string winningTrack;         // set by UnlockTrack only
    static std::string winningChampionship;  // the championship the prize unlocks; empty: none
    static int championshipTrophyIndex;      // in the list of the class given by derbyRaced
    static bool wonTrophy;
    static bool derbyRaced;

    // A new player's balance, saved.
    static void NewData();
    // True when the balance is on disk (a failed write is retried with the next one).
    static bool SaveCurrency();
    static void AddCurrency(int amount);
    // Deducts only from a balance of at least 1 (a balance may go below 0); saves either way.
    static void DeductCurrency(int amount);
    // The same, with the balance staged in `with` for the caller's write.
    static void DeductCurrency(int amount, eng::SaveBatch& with);
    // Pays the pending winnings into the balance.
    static void AddWinnings();
    // The same, with the balance and the pending prize (whatever is left of it) staged in
    // `with`: one write pays and clears, so a stop can neither pay twice nor lose the prize.
    static void AddWinnings(eng::SaveBatch& with);
    // Deletes every preference and starts the balance again.
    static void ClearData();
    // The main menu reads the balance from the save file itself.
    static void LoadCurrency() {}
    static void Unlock(std::string_view name);
    static void UnlockVehicle(std::string_view name) { winningVehicle = name; }
    static void UnlockTrack(std::string_view name) { winningTrack = name; }

    // The end of a teams championship: its prize, pending until the main menu pays it.
    static void SetChampionshipReward(int credits, std::string_view championship, bool trophy,
                                      bool derby);
    // The same, with the whole pending prize (the trophy index as it stands) staged in `with`.
    static void SetChampionshipReward(int credits, std::string_view championship, bool trophy,
                                      bool derby, eng::SaveBatch& with);
    static void SetChampionshipTrophyIndex(int index);
    static bool HasPendingRewards();
    // Stores the pending fields as they are (removes the entry once nothing is pending).
    static bool SavePendingRewards();
    // The same, staged in `with` for the caller's write.
    static void StagePendingRewards(eng::SaveBatch& with);
    // Takes a prize that an earlier run left unpaid back into the pending fields.
    static void LoadPendingRewards();
    // After a restore replaced the save file: the prize is the one the new file holds, none when
    // it holds none (what the old file owed went with it).
    static void ReloadPendingRewards();

    // Back to the state of a new run (nothing stored is touched).
    static void ResetState();
};
