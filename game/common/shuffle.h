#pragma once

#include <span>
#include <utility>

#include "engine/core/random.h"

namespace Vrek {

// Fisher-Yates in place on the shared generator, one draw per step, so a seeded race replays the
// same grid and line-up. The two directions draw different ranges and are not interchangeable.
enum class ShuffleOrder {
    Forward,   // i = 0 .. n-2 swaps with a draw from [i, n)
    Backward,  // i = n-1 .. 1 swaps with a draw from [0, i+1)
};

template <class T>
void Shuffle(std::span<T> items, ShuffleOrder order) {
    const int n = static_cast<int>(items.size());
    if (n < 2) return;
    if (order == ShuffleOrder::Forward) {
        for (int i = 0; i < n - 1; ++i)
            std::swap(items[i], items[eng::Random::Range(i, n)]);
        return;
    }
    for (int i = n - 1; i > 0; --i)
        std::swap(items[i], items[eng::Random::Range(0, i + 1)]);
}

// The list shuffle of the team line-ups.
template <class Container>
void ShuffleList(Container& list) {
    Shuffle(std::span<typename Container::value_type>(list), ShuffleOrder::Forward);
}

// The array shuffle of the grid sets.
template <class Container>
void ShuffleArray(Container& array) {
    Shuffle(std::span<typename Container::value_type>(array), ShuffleOrder::Backward);
}

}  // namespace Vrek
