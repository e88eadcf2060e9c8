#pragma once

#include <array>

#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The widget records of the teams championship hub, set with the hub scene.
namespace Vrek {

using HubText = eng::Handle<eng::Text>;
using HubImage = eng::Handle<eng::Image>;

// The four group tables: each group's teams in table order.
struct TeamsGroups {
    std::array<HubText, 4> group1Teams;
    std::array<HubText, 4> group2Teams;
    std::array<HubText, 4> group3Teams;
    std::array<HubText, 4> group4Teams;
};

// The total points beside the rows of each table.
struct TeamsTotalPoints {
    std::array<HubText, 4> totalPointsGroup1;
    std::array<HubText, 4> totalPointsGroup2;
    std::array<HubText, 4> totalPointsGroup3;
    std::array<HubText, 4> totalPointsGroup4;
};

// The pairings of the round: slots 0 and 1 are a group's first pairing, 2 and 3 its second.
struct TeamsMatchups {
    std::array<HubText, 4> matchupGroup1;
    std::array<HubText, 4> matchupGroup2;
    std::array<HubText, 4> matchupGroup3;
    std::array<HubText, 4> matchupGroup4;
};

// The round's points of each pairing slot.
struct TeamsMatchupsPoints {
    std::array<HubText, 4> pointsRoundGroup1;
    std::array<HubText, 4> pointsRoundGroup2;
    std::array<HubText, 4> pointsRoundGroup3;
    std::array<HubText, 4> pointsRoundGroup4;
};

// The logo of each pairing slot.
struct TeamsMatchupsLogos {
    std::array<HubImage, 4> logosRoundGroup1;
    std::array<HubImage, 4> logosRoundGroup2;
    std::array<HubImage, 4> logosRoundGroup3;
    std::array<HubImage, 4> logosRoundGroup4;
};

// The bracket: the quarter-finals' eight names, the semi-finals' four, the final's two and the
// champion.
struct KnockoutStagesUIElements {
    std::array<HubText, 8> round1Teams;
    std::array<HubText, 4> round2Teams;
    std::array<HubText, 2> round3Teams;
    std::array<HubText, 1> winningTeam;
};

}  // namespace Vrek
