#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "game/championships/qel_championship_racer.h"
#include "game/championships/qel_championship_round.h"
#include "game/common/race_rewards.h"

namespace Vrek {

// A single-driver championship as authored: what the browser shows and sells, its rounds, its
// field, its points table and its rewards. The asset's name is its unlock key.
class QelChampionshipData : public eng::Asset {
public:
    using eng::Asset::Asset;

    // Shown, and the name a won title is stored by.
    std::string championshipName;
    eng::Handle<eng::Texture> championshipImage;
    eng::Handle<eng::Texture> championshipIcon;
    int price = 0;
    bool unlocked = false;
    bool opponentsEasy = false;
    bool opponentsMedium = false;
    bool opponentsHard = false;
    bool extremeDifficulty = false;
    std::vector<QelChampionshipRound> qelchampionshipRounds;
    // Only the car templates count: the driver's name is the one its template carries.
    std::vector<QelChampionshipRacer> qelchampionshipRacers;
    // Points of finishing position 1, 2, 3, ...
    std::vector<int> championshipPoints;
    // Rewards by championship position, entry 0 for the champion.
    std::vector<RaceRewards> qelchampionshipRewards;
};

}  // namespace Vrek
