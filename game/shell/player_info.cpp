#include "game/shell/player_info.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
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

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PendingReward, winnings, championship, trophyIndex,
                                                wonTrophy, derbyRaced)

void TakePending(const PendingReward& reward) {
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
    if (currency >= 1) currency = Vrek::AddCredits(currency, -int64_t{amount});
    SaveCurrency();
}

void PlayerInfo::AddWinnings() {
    currency = Vrek::AddCredits(currency, winnings);
    winnings = 0;
    // The balance first: a stop between the two writes pays the prize twice rather than never.
    SaveCurrency();
    SavePendingRewards();
}

void PlayerInfo::ClearData() {
    eng::PlayerPrefs::DeleteAll();
    currency = startingCurrency;
    SaveCurrency();
    eng::Log::Info("Player data has been reset.");
}

void PlayerInfo::Unlock(std::string_view name) {
    eng::PlayerPrefs::SetInt(name, 1);
}

void PlayerInfo::SetChampionshipReward(int credits, std::string_view championship, bool trophy,
                                       bool derby) {
    winnings = credits;
    winningChampionship = championship;
    wonTrophy = trophy;
    derbyRaced = derby;
    SavePendingRewards();
}

void PlayerInfo::SetChampionshipTrophyIndex(int index) {
    championshipTrophyIndex = index;
    SavePendingRewards();
}

bool PlayerInfo::HasPendingRewards() {
    return winnings > 0 || !winningChampionship.empty() || wonTrophy;
}

bool PlayerInfo::SavePendingRewards() {
    if (!HasPendingRewards()) return eng::SaveData::DeleteKey(kPendingRewardKey);
    return eng::SaveData::Save(kPendingRewardKey,
                               PendingReward{winnings, winningChampionship, championshipTrophyIndex,
                                             wonTrophy, derbyRaced});
}

void PlayerInfo::LoadPendingRewards() {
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
    TakePending({});
}
