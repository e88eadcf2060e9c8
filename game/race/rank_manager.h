#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

class ProgressTracker;

// Counts the cars with progress (Statistics) in the scene and lists the trackers of those still
// running, each once; with `dropKnockedOut` a knocked-out car also leaves the list. Returns the
// number of cars.
int CollectRacers(std::vector<eng::Handle<ProgressTracker>>& racerStats, bool dropKnockedOut);

// Keeps the racing cars in order of race completion every frame and writes each car's rank
// every half second. One per track scene.
class RankManager : public eng::Component {
public:
    struct Ranker {
        eng::Handle<eng::Entity> racer;
        float raceCompletion = 0;
        float speedRecord = 0;
    };

    static constexpr int kMaxRacers = 100;
    static constexpr float kFirstRanking = 0.1f;
    static constexpr float kRankingInterval = 0.5f;

    static eng::Handle<RankManager> instance;

    std::vector<Ranker> racerRanks;
    std::vector<eng::Handle<ProgressTracker>> racerStats;
    int totalRacers = 0;
    int currentRacers = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Re-counts the cars: at the start, after a knock-out and after a tow.
    void RefreshRacerCount();
    // Writes every ranked car's rank from the sorted order.
    void RankRacers();
    // Sorts the ranked cars by completion (speed-trap races: by speed record), best first.
    void SortRacers();

private:
    int RankedCount() const;
};

}  // namespace Vrek
