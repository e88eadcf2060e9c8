#pragma once

#include <array>

namespace Vrek {

// The two team grid sets of a two-team race, held at class level. Nothing reads them: the race
// keeps its own (RaceManager's grid sets).
struct TeamsGridDraw {
    static constexpr std::array<int, 4> gridsTeam1{0, 3, 4, 7};
    static constexpr std::array<int, 4> gridsTeam2{1, 2, 5, 6};
};

}  // namespace Vrek
