#pragma once

#include <string>
#include <utility>

#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

// One car of a single-driver championship: its car template, the driver's name and the tallies
// the races hand back. Grid slots are 0-based spawn-point indexes.
struct QelChampionshipRacer {
    QelChampionshipRacer(eng::Handle<eng::Entity> car, std::string driver, bool player)
        : vehicle(std::move(car)), name(std::move(driver)), isPlayer(player) {}

    eng::Handle<eng::Entity> vehicle;
    std::string name;
    bool isPlayer = false;
    int points = 0;
    int previousPoints = 0;
    int pointsRound1 = 0;
    int pointsRound2 = 0;
    int pointsRound3 = 0;
    int gridsRace1 = 0;
    int gridsRace2 = 0;
    int gridsRace3 = 0;
};

}  // namespace Vrek
