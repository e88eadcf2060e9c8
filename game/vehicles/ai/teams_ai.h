#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Vrek {

class Statistics;

// Ranks the cars of one team among themselves every frame: the best-placed mate still running
// gets team rank 1. A knocked-out mate leaves the list and keeps the rank it had then.
class TeamsAI : public eng::Component {
public:
    std::vector<eng::Handle<Statistics>> teamMates;
    std::string teamCode;
    eng::Handle<Statistics> stats;
    int teamRankShow = 0;
    int currentRacersInTeam = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Sorts the mates by race position and hands out the team ranks.
    void RankTeam();
};

}  // namespace Vrek
