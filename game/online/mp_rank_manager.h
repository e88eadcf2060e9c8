#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {
class ProgressTracker;
}

// The online mode's rank keeper. It counts the racers like the race's rank manager, but the online
// mode has no race rules: its periodic ranking step does nothing.
class MPRankManager : public eng::Component {
public:
    struct Ranker {
        eng::Handle<eng::Entity> racer;
        float raceCompletion = 0;
        float speedRecord = 0;

        bool operator<(const Ranker& other) const { return raceCompletion < other.raceCompletion; }
    };

    static constexpr int kMaxRacers = 100;
    static constexpr float kFirstRanking = 0.1f;
    static constexpr float kRankingInterval = 0.5f;

    static eng::Handle<MPRankManager> instance;

    std::vector<Ranker> racerRanks = std::vector<Ranker>(kMaxRacers);
    std::vector<eng::Handle<Vrek::ProgressTracker>> racerStats;
    int totalRacers = 0;
    int currentRacers = 0;

    void Awake() override;
    void Start() override;

    // Re-counts the cars with progress in the scene and lists those still running.
    void RefreshRacerCount();
};
