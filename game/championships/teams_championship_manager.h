#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Vrek {

// A teams championship asset, as far as the race reads it.
class TeamsChampionshipData : public eng::Asset {
public:
    using eng::Asset::Asset;

    std::string championshipName;
    // Points of finishing rank 1, 2, ... in the player's races; one entry per car of a race.
    std::vector<int> championshipPoints;
};

// Runs a teams championship from the object "Championship", which survives scene loads. The race
// scores the player's races through it and hands each race's team points back.
class TeamsChampionshipManager : public eng::Component {
public:
    static constexpr const char* kCarrierName = "Championship";

    // The first manager; a destroyed one counts as none.
    static eng::Handle<TeamsChampionshipManager> instance;
    static TeamsChampionshipManager* Current();

    eng::Handle<TeamsChampionshipData> teamschampionshipData;
    // Points of the player's team and of its opponent in the latest race.
    int playersTeamPointsForRound = 0;
    int opponentTeamPointsForRound = 0;
    // Races of the player completed in this championship; raised by the race's continue.
    int roundsComplete = 0;

    void Awake() override;

    // The points of finishing rank `position` (1 for the winner); 0, with a warning, for a rank
    // the points table does not reach.
    int GetPointsForPosition(int position) const;
};

}  // namespace Vrek
