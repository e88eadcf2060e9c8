/*
 * Sorts the running cars and turns their order into ranks. RefreshRacerCount collects the trackers
 * and sets the counts; SortRacers copies each tracker's progress into racerRanks and sorts it;
 * RankRacers later writes the positions back to the cars. The written rank feeds the next sort as
 * its tie-break, so the two steps depend on each other.
 */
#include "game/race/rank_manager.h"

#include <algorithm>

#include "engine/math/insertion_sort.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

eng::Handle<RankManager> RankManager::instance;

namespace {

constexpr float kRankTieBreak = 10000;

// Medal rank of a drift score; the drift scoring itself comes with drift races.
int DriftRank(const RaceManager& race, float points) {
    // Tested from the highest medal down, so the thresholds must fall from gold to bronze. A score
    // equal to a threshold earns that medal.
    if (points >= race.goldDriftPoints) return 1;
    if (points >= race.silverDriftPoints) return 2;
    if (points >= race.bronzeDriftPoints) return 3;
    return 4;
}

}  // namespace

void RankManager::Awake() {
    instance = this;
    racerRanks.assign(kMaxRacers, Ranker{});
}

void RankManager::Start() {
    InvokeRepeating("RankRacers", kFirstRanking, kRankingInterval, [this] { RankRacers(); });
}

// The count and the two lists change separately; the smallest keeps every index valid. With 6
// running cars, 100 entries and 5 trackers, the result is 5.
int RankManager::RankedCount() const {
    return std::min(
        {currentRacers, static_cast<int>(racerRanks.size()), static_cast<int>(racerStats.size())});
}

void RankManager::Update() {
    // The standings stand still while the race is watched again.
    if (!ReplayManager::IsPlaying()) SortRacers();
}

void RankManager::SortRacers() {
    const int count = RankedCount();
    for (int k = 0; k < count; ++k) {
        const ProgressTracker* tracker = racerStats[k].Get();
        if (tracker == nullptr) continue;
        const Statistics* stats = tracker->GetComponent<Statistics>();
        // Entry k is refilled from tracker k, which overwrites the last sorted order; only the
        // rank tie-break carries that order over.
        Ranker& ranker = racerRanks[k];
        ranker.racer = &tracker->GetEntity();
        // The current rank breaks ties, so equal completion keeps the previous order.
        const float rank = stats != nullptr ? static_cast<float>(stats->rank) : 0.0f;
        ranker.raceCompletion = tracker->raceCompletion - rank / kRankTieBreak;
        ranker.speedRecord = stats != nullptr ? stats->speedRecord : 0.0f;
    }
    const RaceManager* race = RaceManager::instance.Get();
    const bool bySpeed = race != nullptr && race->_raceType == RaceType::SpeedTrap;
    // Only the cars being ranked take part: entries past them hold no car (or a car knocked
    // out of a lap-knockout race) and must not outrank a car at 0 %.
    eng::InsertionSort(racerRanks.begin(), racerRanks.begin() + count,
                       [bySpeed](const Ranker& a, const Ranker& b) {
                           return bySpeed ? a.speedRecord > b.speedRecord
                                          : a.raceCompletion > b.raceCompletion;
                       });
}

void RankManager::RankRacers() {
    RaceManager* race = RaceManager::instance.Get();
    const int count = RankedCount();
    for (int k = 0; k < count; ++k) {
        const eng::Entity* car = racerRanks[k].racer.Get();
        Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        if (stats == nullptr) continue;
        if (race != nullptr && race->_raceType == RaceType::Drift) {
            stats->rank = DriftRank(*race, 0);
            continue;
        }
        // Position 0 becomes rank 1. This relies on the order left by the latest SortRacers.
        stats->rank = k + 1;
        if (race != nullptr)
            race->SetRankForChampionshipRacer(stats->racerDetails.racerName, k + 1);
    }
}

int CollectRacers(std::vector<eng::Handle<ProgressTracker>>& racerStats, bool dropKnockedOut) {
    const std::vector<Statistics*> cars = eng::Entity::FindObjectsOfType<Statistics>();
    for (Statistics* stats : cars) {
        const eng::Handle<ProgressTracker> tracker = stats->GetComponent<ProgressTracker>();
        if (!tracker) continue;
        const auto found = std::find(racerStats.begin(), racerStats.end(), tracker);
        if (stats->knockedOut) {
            // Without dropKnockedOut a car that is already listed stays after its knock-out, but a
            // knocked-out car is never added.
            if (dropKnockedOut && found != racerStats.end()) racerStats.erase(found);
        } else if (found == racerStats.end()) {
            racerStats.push_back(tracker);
        }
    }
    // Counts knocked-out cars and cars without a tracker too: 8 cars with one dropped return 8 and
    // leave 7 listed.
    return static_cast<int>(cars.size());
}

void RankManager::RefreshRacerCount() {
    const RaceManager* race = RaceManager::instance.Get();
    const bool lapKnockout = race != nullptr && race->_raceType == RaceType::LapKnockout;
    totalRacers = CollectRacers(racerStats, lapKnockout);
    // Cuts off surplus entries but never adds any; RankedCount allows for a shorter list.
    if (static_cast<int>(racerRanks.size()) > totalRacers) racerRanks.resize(totalRacers);
    currentRacers = static_cast<int>(racerStats.size());
}

}  // namespace Vrek
