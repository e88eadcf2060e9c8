#pragma once

#include <array>

namespace Vrek {

// The starting slot of the racer with draw number d in each of the first three rounds: round 2
// turns the round-1 grid inside out (s -> 14 - 2s for the front half, 31 - 2s for the back),
// round 3 swaps the halves (s -> s + 8, s - 8).
struct QelGridDraw {
    static constexpr int kSlots = 16;
    static constexpr std::array<int, kSlots> gridsR1{0, 1, 2,  3,  4,  5,  6,  7,
                                                     8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr std::array<int, kSlots> gridsR2{14, 12, 10, 8, 6, 4, 2, 0,
                                                     15, 13, 11, 9, 7, 5, 3, 1};
    static constexpr std::array<int, kSlots> gridsR3{8, 9, 10, 11, 12, 13, 14, 15,
                                                     0, 1, 2,  3,  4,  5,  6,  7};
};

}  // namespace Vrek
