#pragma once

#include <string>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace Vrek {

// A teams championship as the menus list, sell and show it. Its name is the key of its unlock
// flag and of its won title. The rounds, the sixteen teams and the rewards are added with the
// championship itself.
class TeamsChampionshipData : public eng::Asset {
public:
    using eng::Asset::Asset;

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
};

}  // namespace Vrek
