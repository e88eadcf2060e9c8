/*
 * Checks the game's two wallets, which hold balance, unpaid winnings and won items in static
 * fields. PlayerInfo, the main menu's wallet, writes its balance to the save file with each
 * operation tested here and keeps unpaid championship rewards there too. PlayerData, the kit's
 * wallet, changes only memory and leaves storing the balance to its menu. Tests set the fields
 * directly, run an operation and compare fields and storage; ResetState together with
 * SaveData::Reset stands for closing and restarting the game.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"
#include "engine/testing/engine_test.h"
#include "game/shell/player_data.h"
#include "game/shell/player_info.h"

namespace Vrek {
namespace {

using WalletTest = eng::testing::EngineTest;

// INT_MIN marks a missing key. No expected balance equals it, the lowest being 1 - INT_MAX, which
// is two above, so an operation that stored nothing fails the check.
int StoredCurrency() {
    return eng::SaveData::Load<int>("Currency", INT_MIN);
}

TEST_F(WalletTest, MainMenuWalletOperationsAndTheBalanceTheyStore) {
    struct Case {
        const char* what;
        int balance;
        int winnings;
        std::function<void()> op;
        int expected;
    };
    // One deduction may take a positive balance into debt, 300 - 500 = -200, but at zero or below
    // a deduction changes nothing. Additions stop at INT_MAX instead of wrapping, and 1 - INT_MAX
    // still fits in an int.
    const Case cases[] = {
        {"NewData", 250000, 0, [] { PlayerInfo::NewData(); }, 100000},
        {"AddCurrency", 1000, 0, [] { PlayerInfo::AddCurrency(2500); }, 3500},
        {"DeductCurrency below zero", 300, 0, [] { PlayerInfo::DeductCurrency(500); }, -200},
        {"DeductCurrency at zero", 0, 0, [] { PlayerInfo::DeductCurrency(500); }, 0},
        {"DeductCurrency below zero again", -200, 0, [] { PlayerInfo::DeductCurrency(5); }, -200},
        {"AddWinnings with none", 1234, 0, [] { PlayerInfo::AddWinnings(); }, 1234},
        {"AddWinnings", 1000, 7000, [] { PlayerInfo::AddWinnings(); }, 8000},
        {"AddCurrency at the top", INT_MAX - 10, 0, [] { PlayerInfo::AddCurrency(100); }, INT_MAX},
        {"DeductCurrency at the bottom", 1, 0, [] { PlayerInfo::DeductCurrency(INT_MAX); },
         1 - INT_MAX},
    };
    for (const Case& c : cases) {
        PlayerInfo::currency = c.balance;
        PlayerInfo::winnings = c.winnings;
        // Removes what the previous case stored. Operations that leave the balance as it was must
        // therefore write it too, or the stored value is found missing.
        eng::SaveData::DeleteKey("Currency");
        c.op();
        EXPECT_EQ(PlayerInfo::currency, c.expected) << c.what;
        EXPECT_EQ(StoredCurrency(), c.expected) << c.what << ": stored when the call returns";
        EXPECT_EQ(PlayerInfo::winnings, 0) << c.what;
    }
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Currency")) << "the main wallet is in the save file";
}

TEST_F(WalletTest, MainMenuWalletClearUnlockAndWinningNames) {
    eng::PlayerPrefs::SetInt("TeamsIndex", 4);
    PlayerInfo::currency = 5;
    // The preferences are wiped and the balance goes back to the starting amount, which is stored
    // at once although the save file is a different store.
    PlayerInfo::ClearData();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("TeamsIndex")) << "every preference goes";
    EXPECT_EQ(PlayerInfo::currency, 100000);
    EXPECT_EQ(StoredCurrency(), 100000);
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "Player data has been reset."));

    // Unlock records the name as a preference with the value 1, while the vehicle and track calls
    // below are seen to set the names of what was won.
    PlayerInfo::Unlock("Speedway");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Speedway"), 1);
    PlayerInfo::UnlockVehicle("Derby1");
    PlayerInfo::UnlockTrack("OvalNight");
    EXPECT_EQ(PlayerInfo::winningVehicle, "Derby1");
    EXPECT_EQ(PlayerInfo::winningTrack, "OvalNight");
}

TEST_F(WalletTest, ChampionshipPrizeOutlivesTheRunUntilThePaymentAndNoLonger) {
    PlayerInfo::currency = 1000;
    // No explicit save follows, so this call and the trophy index after it must each write the
    // pending record themselves.
    PlayerInfo::SetChampionshipReward(50000, "Gold Cup", true, true);
    PlayerInfo::SetChampionshipTrophyIndex(2);

    // The game is closed in the winners' ceremony and started again.
    PlayerInfo::ResetState();
    eng::SaveData::Reset();
    // Nothing is pending in memory after the restart, so the values checked below can only have
    // come from the save file.
    EXPECT_FALSE(PlayerInfo::HasPendingRewards());
    PlayerInfo::LoadPendingRewards();
    EXPECT_EQ(PlayerInfo::winnings, 50000);
    EXPECT_EQ(PlayerInfo::winningChampionship, "Gold Cup");
    EXPECT_EQ(PlayerInfo::championshipTrophyIndex, 2);
    EXPECT_TRUE(PlayerInfo::wonTrophy);
    EXPECT_TRUE(PlayerInfo::derbyRaced);

    // The main menu pays the credits, then grants the championship and the trophy.
    PlayerInfo::currency = 1000;
    PlayerInfo::AddWinnings();
    EXPECT_EQ(StoredCurrency(), 51000);
    // A second restart right after the payment. Had AddWinnings left the pending record as it was,
    // the 50000 would come back here and be paid twice.
    PlayerInfo::ResetState();
    eng::SaveData::Reset();
    PlayerInfo::LoadPendingRewards();
    EXPECT_EQ(PlayerInfo::winnings, 0) << "paid credits are not pending again";
    EXPECT_EQ(PlayerInfo::winningChampionship, "Gold Cup") << "the unlock is still owed";

    // The winnings are already 0, so clearing the name, the index and the trophy flag leaves
    // nothing owed. Saving then has to delete the record, not store an empty one.
    PlayerInfo::winningChampionship.clear();
    PlayerInfo::championshipTrophyIndex = 0;
    PlayerInfo::wonTrophy = false;
    PlayerInfo::SavePendingRewards();
    EXPECT_FALSE(eng::SaveData::Exists(PlayerInfo::kPendingRewardKey));

    // Credits alone are enough to keep a record, even with no championship name and no trophy.
    PlayerInfo::SetChampionshipReward(10000, "", false, false);  // a lost final
    EXPECT_TRUE(eng::SaveData::Exists(PlayerInfo::kPendingRewardKey));
}

TEST_F(WalletTest, KitWalletOperations) {
    struct Case {
        const char* what;
        int balance;
        int winnings;
        std::function<void()> op;
        int expectedBalance;
        int expectedWinnings;
    };
    // AddCurrency adds to the winnings here and not to the balance: 5000 and 2000 give 7000 while
    // the balance stays at 500. AddWinnings then moves the sum over and clears it. The winnings
    // stop at INT_MAX, and deductions follow the same rule about debt as in the other wallet.
    const Case cases[] = {
        {"NewData after a loaded balance", 250000, 0, [] { PlayerData::NewData(); }, 100000, 0},
        {"AddCurrency twice adds up", 500, 0,
         [] {
             PlayerData::AddCurrency(5000);
             PlayerData::AddCurrency(2000);
         },
         500, 7000},
        {"DeductCurrency", 300, 0, [] { PlayerData::DeductCurrency(500); }, -200, 0},
        {"DeductCurrency at zero", 0, 0, [] { PlayerData::DeductCurrency(500); }, 0, 0},
        {"AddWinnings", 1000, 7000, [] { PlayerData::AddWinnings(); }, 8000, 0},
        {"AddCurrency at the top", 0, INT_MAX - 1, [] { PlayerData::AddCurrency(10); }, 0, INT_MAX},
    };
    for (const Case& c : cases) {
        PlayerData::currency = c.balance;
        PlayerData::winnings = c.winnings;
        c.op();
        EXPECT_EQ(PlayerData::currency, c.expectedBalance) << c.what;
        EXPECT_EQ(PlayerData::winnings, c.expectedWinnings) << c.what;
    }
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Currency")) << "the kit menu stores the balance itself";
    EXPECT_FALSE(eng::SaveData::Exists("Currency"));
}

TEST_F(WalletTest, KitMenuPaysInRaceRewardsAndUnlocksWhatTheyWon) {
    PlayerData::currency = 1000;
    PlayerData::AddCurrency(5000);
    PlayerData::AddCurrency(2000);
    PlayerData::winningVehicle = "Superstock3";
    // Pays the collected 5000 + 2000 onto the balance of 1000 and unlocks the won vehicle. No
    // track was won, and its empty name must not become a preference key.
    PlayerData::PayInRaceRewards();
    EXPECT_EQ(PlayerData::currency, 8000);
    EXPECT_EQ(PlayerData::winnings, 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Superstock3"), 1);
    EXPECT_TRUE(PlayerData::winningVehicle.empty()) << "paid once";
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("")) << "no unlock without a name";

    PlayerData::currency = 3;
    // Clearing wipes the preferences, so the vehicle unlocked above is locked again.
    PlayerData::ClearData();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Superstock3"));
    EXPECT_EQ(PlayerData::currency, 100000);
    EXPECT_TRUE(LogContains(eng::LogLevel::Info, "Player data has been reset."));
}

TEST_F(WalletTest, EveryRunStartsWithEmptyWallets) {
    // The fixture's reset is a new run: the previous test's values are gone.
    EXPECT_EQ(PlayerInfo::startingCurrency, 100000);
    // A new run starts at 0, not at startingCurrency; NewData or ClearData is what hands out the
    // 100000.
    EXPECT_EQ(PlayerInfo::currency, 0);
    EXPECT_FALSE(PlayerInfo::wonTrophy);
    EXPECT_FALSE(PlayerInfo::derbyRaced);
    EXPECT_EQ(PlayerData::startingCurrency, 100000);
    EXPECT_EQ(PlayerData::winnings, 0);
    EXPECT_TRUE(PlayerData::winningTrack.empty());
}

}  // namespace
}  // namespace Vrek
