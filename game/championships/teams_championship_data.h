#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "game/championships/teams_championship_round.h"
#include "game/championships/teams_drivers.h"
#include "game/common/race_rewards.h"

namespace Vrek {

// A teams championship: how the menus list, sell and show it, and what it is played with. Its
// name is the key of its unlock flag and of its won title.
class TeamsChampionshipData : public eng::Asset {
public:
    using eng::Asset::Asset;

    // The least a championship is played with.
    static constexpr size_t kTeams = 16;
    static constexpr size_t kRacersPerTeam = 4;
    static constexpr size_t kRounds = 3;
    static constexpr size_t kCarsInARace = 8;
    static constexpr size_t kRewards = 2;

    std::string championshipName;
    eng::Handle<eng::Texture> championshipImage;
    eng::Handle<eng::Texture> championshipIcon;
    int price = 0;
    bool unlocked = false;
    bool opponentsEasy = false;
    bool opponentsMedium = false;
    bool opponentsHard = false;
    bool extremeDifficulty = false;
    bool trophyWon = false;
    // The tracks of rounds 0, 1 and 2; the knockout rounds race on them again.
    std::vector<TeamsChampionshipRound> teamschampionshipRounds;
    // The sixteen teams of the draw.
    std::vector<eng::Handle<TeamsDrivers>> teamschampionshipTeams;
    // Points of finishing rank 1, 2, ... in the player's races; one entry per car of a race.
    std::vector<int> championshipPoints;
    // Entry 0 pays the title, entry 1 a lost final.
    std::vector<RaceRewards> teamschampionshipRewards;

    // Why the championship cannot be played, as the content check found it ("teams: ..."); empty
    // when it can. A championship that cannot be played stays listed but never starts.
    std::string unplayable;

    // What keeps the championship from being played now: `unplayable`, or a field that does not
    // hold what a championship is played with (sixteen distinct teams of four racers with cars,
    // three rounds on tracks with scenes, a points entry per car, both rewards). Empty when it
    // can be played.
    std::string Problem() const;
};

}  // namespace Vrek
