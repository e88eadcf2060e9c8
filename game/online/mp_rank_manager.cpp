/*
 * Publishes itself as the shared instance and counts racers on request, while its repeating step
 * has an empty body.
 */
#include "game/online/mp_rank_manager.h"

#include "game/race/progress_tracker.h"
#include "game/race/rank_manager.h"

eng::Handle<MPRankManager> MPRankManager::instance;

void MPRankManager::Awake() {
    instance = this;
}

void MPRankManager::Start() {
    // "SetCarRank": online, nothing is ranked.
    InvokeRepeating("SetCarRank", kFirstRanking, kRankingInterval, [] {});
}

void MPRankManager::RefreshRacerCount() {
    totalRacers = Vrek::CollectRacers(racerStats, false);
    // The list is only ever cut: its initial 100 entries become 8 when 8 racers are found.
    if (static_cast<int>(racerRanks.size()) > totalRacers) racerRanks.resize(totalRacers);
    currentRacers = static_cast<int>(racerStats.size());
}
