#pragma once

#include <string>

#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

// One racer of a team: the car template the race spawns for him and the championship tallies
// carried with a running teams championship.
struct TeamsChampionshipRacer {
    eng::Handle<eng::Entity> vehicle;
    std::string name;
    std::string teamName;
    bool isPlayer = false;
    int points = 0;
    int previousPoints = 0;
    int pointsRound1 = 0;
    int pointsRound2 = 0;
    int pointsRound3 = 0;
    int gridsRace1 = 0;
    int gridsRace2 = 0;
    int gridsRace3 = 0;
    int finishPos = 0;
};

}  // namespace Vrek
