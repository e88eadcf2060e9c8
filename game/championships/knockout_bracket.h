#pragma once

#include <array>
#include <cstddef>
#include <utility>

// The knockout of a teams championship as a table: its rounds, its seeds and who meets whom.
namespace Vrek::KnockoutBracket {

inline constexpr int kGroupRounds = 3;  // round index 0 to 2
inline constexpr int kQuarterFinals = 3;
inline constexpr int kSemiFinals = 4;
inline constexpr int kFinal = 5;
inline constexpr int kAfterTheFinal = 6;

// The seeds, after the groups are sorted: A and B the first two of group 1, C and D of group 2,
// E and F of group 3, G and H of group 4.
enum class Seed { A, B, C, D, E, F, G, H };
inline constexpr size_t kSeeds = 8;

constexpr size_t GroupOf(Seed seed) {
    return static_cast<size_t>(seed) / 2;
}
constexpr size_t EntryOf(Seed seed) {
    return static_cast<size_t>(seed) % 2;
}

// The quarter-final pairs, group winner first, in the order they are simulated; the first two
// make the first half of the bracket, the last two the second.
inline constexpr std::array<std::pair<Seed, Seed>, 4> kQuarterFinalPairs{{
    {Seed::A, Seed::H},
    {Seed::C, Seed::F},
    {Seed::E, Seed::D},
    {Seed::G, Seed::B},
}};

// The seeds in the order the knockout looks at them: entry 0 of groups 1 to 4, then entry 1.
inline constexpr std::array<Seed, kSeeds> kSeedOrder{Seed::A, Seed::C, Seed::E, Seed::G,
                                                     Seed::B, Seed::D, Seed::F, Seed::H};

// The quarter-final pair a seed plays in.
constexpr size_t PairOf(Seed seed) {
    for (size_t i = 0; i < kQuarterFinalPairs.size(); ++i) {
        if (kQuarterFinalPairs[i].first == seed || kQuarterFinalPairs[i].second == seed) return i;
    }
    return 0;
}

constexpr Seed QuarterFinalOpponent(Seed seed) {
    const auto& [winner, other] = kQuarterFinalPairs[PairOf(seed)];
    return seed == winner ? other : winner;
}

// The other quarter-final pair of a seed's half: the semi-final comes from it.
constexpr size_t OtherPairOfHalf(Seed seed) {
    return PairOf(seed) ^ 1u;
}

// 0 for the first half, 1 for the second.
constexpr size_t HalfOf(Seed seed) {
    return PairOf(seed) / 2;
}

}  // namespace Vrek::KnockoutBracket
