/*
 * Keeps the balance and one pending championship prize in static fields and writes both to the
 * save file. Where an operation has two forms, the one taking a batch changes the fields and
 * stages the result, and the other wraps it in a batch of its own and commits. This lets a caller
 * put its own data into the same write. The prize is stored as a single record that exists only
 * while something is pending.
 */
#include "game/shell/player_info.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_batch.h"
#include "engine/storage/save_data_records.h"
#include "game/shell/credits.h"

int PlayerInfo::startingCurrency = PlayerInfo::kStartingCurrency;
int PlayerInfo::currency = 0;
int PlayerInfo::winnings = 0;
std::string PlayerInfo::winningVehicle;
std::string PlayerInfo::winningTrack;
std::string PlayerInfo::winningChampionship;
int PlayerInfo::championshipTrophyIndex = 0;
bool PlayerInfo::wonTrophy = false;
bool PlayerInfo::derbyRaced = false;

namespace {

[[maybe_unused]] const bool kResetHookAdded = [] {
    eng::Engine::AddResetHook(&PlayerInfo::ResetState);
    return true;
}();

// The prize as stored; every field has its default when missing.
struct PendingReward {
    int winnings = 0;
    std::string championship;
    int trophyIndex = 0;
    bool wonTrophy = false;
    bool derbyRaced = false;
};

// The member names become the JSON keys, so renaming a field makes existing saves fall back to its
// default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PendingReward, winnings, championship, trophyIndex,
                                                wonTrophy, derbyRaced)

void TakePending(const PendingReward& reward) {
    // Replaces all five fields, so passing a default record clears the prize.
    PlayerInfo::winnings = reward.winnings;
    PlayerInfo::winningChampionship = reward.championship;
    PlayerInfo::championshipTrophyIndex = reward.trophyIndex;
    PlayerInfo::wonTrophy = reward.wonTrophy;
    PlayerInfo::derbyRaced = reward.derbyRaced;
}

}  // namespace

void PlayerInfo::NewData() {
    currency = startingCurrency;
    SaveCurrency();
}

bool PlayerInfo::SaveCurrency() {
    return eng::SaveData::Save(kCurrencyKey, currency);
}

void PlayerInfo::AddCurrency(int amount) {
    currency = Vrek::AddCredits(currency, amount);
    SaveCurrency();
}

void PlayerInfo::DeductCurrency(int amount) {
    eng::SaveBatch batch;
    DeductCurrency(amount, batch);
    batch.Commit();
}

void PlayerInfo::DeductCurrency(int amount, eng::SaveBatch& with) {
    // A balance of 300 less 500 becomes -200; a further deduction then leaves it at -200, since it
    // is below 1.
    if (currency >= 1) currency = Vrek::AddCredits(currency, -int64_t{amount});
    with.Save(kCurrencyKey, currency);
}

void PlayerInfo::AddWinnings() {
    eng::SaveBatch batch;
    AddWinnings(batch);
    batch.Commit();
}

void PlayerInfo::AddWinnings(eng::SaveBatch& with) {
    currency = Vrek::AddCredits(currency, winnings);
    // Must be zeroed before the prize is staged, because staging decides from the fields. With
    // 5000 credits and a trophy pending, the record is rewritten with 0 credits and the trophy
    // kept; with credits alone, it is deleted.
    winnings = 0;
    with.Save(kCurrencyKey, currency);
    StagePendingRewards(with);
}

void PlayerInfo::ClearData() {
    eng::PlayerPrefs::DeleteAll();
    currency = startingCurrency;
    // The balance is stored through SaveData, not PlayerPrefs, so it needs a write of its own
    // here.
    SaveCurrency();
    eng::Log::Info("Player data has been reset.");
}

void PlayerInfo::Unlock(std::string_view name) {
    eng::PlayerPrefs::SetInt(name, 1);
}

void PlayerInfo::SetChampionshipReward(int credits, std::string_view championship, bool trophy,
                                       bool derby) {
    eng::SaveBatch batch;
    SetChampionshipReward(credits, championship, trophy, derby, batch);
    batch.Commit();
}

void PlayerInfo::SetChampionshipReward(int credits, std::string_view championship, bool trophy,
                                       bool derby, eng::SaveBatch& with) {
    // Assigned, not added: a new prize replaces one that is still unpaid.
    winnings = credits;
    winningChampionship = championship;
    wonTrophy = trophy;
    derbyRaced = derby;
    StagePendingRewards(with);
}

void PlayerInfo::SetChampionshipTrophyIndex(int index) {
    championshipTrophyIndex = index;
    // Call this once the reward is set. With nothing else pending the save deletes the record, and
    // the index stays in memory only.
    SavePendingRewards();
}

bool PlayerInfo::HasPendingRewards() {
    // The trophy index and the derby flag only describe a prize, so neither makes one pending by
    // itself.
    return winnings > 0 || !winningChampionship.empty() || wonTrophy;
}

bool PlayerInfo::SavePendingRewards() {
    eng::SaveBatch batch;
    StagePendingRewards(batch);
    return batch.Commit();
}

void PlayerInfo::StagePendingRewards(eng::SaveBatch& with) {
    if (!HasPendingRewards()) {
        // The deletion is staged too, so it reaches the file in the same commit as a balance
        // staged beside it.
        with.DeleteKey(kPendingRewardKey);
        return;
    }
    with.Save(kPendingRewardKey, PendingReward{winnings, winningChampionship,
                                               championshipTrophyIndex, wonTrophy, derbyRaced});
}

void PlayerInfo::LoadPendingRewards() {
    // Without a stored record the fields keep their present values, unlike ReloadPendingRewards,
    // which falls back to an empty prize and overwrites them.
    if (eng::SaveData::Exists(kPendingRewardKey))
        TakePending(eng::SaveData::Load<PendingReward>(kPendingRewardKey));
}

void PlayerInfo::ReloadPendingRewards() {
    TakePending(eng::SaveData::Load<PendingReward>(kPendingRewardKey, PendingReward{}));
}

void PlayerInfo::ResetState() {
    startingCurrency = kStartingCurrency;
    currency = 0;
    winningVehicle.clear();
    winningTrack.clear();
    // The default record resets the prize fields; the vehicle and track are not part of it and are
    // cleared separately above.
    TakePending({});
}
