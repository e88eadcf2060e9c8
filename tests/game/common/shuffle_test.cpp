/*
 * Checks the two shuffle directions against a replay: a test seeds the shared random generator,
 * lets Expected make the draws on a copy, then seeds again and runs the real shuffle. Equal seeds
 * give equal draws, so the results can be compared exactly. The second seeding is essential,
 * because Expected itself uses up draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/testing/engine_test.h"
#include "game/common/shuffle.h"

namespace Vrek {
namespace {

using ShuffleTest = eng::testing::EngineTest;

// Replays the draws a shuffle should make, from the same seed, on a copy.
std::vector<int> Expected(std::vector<int> items, ShuffleOrder order) {
    const int n = static_cast<int>(items.size());
    if (order == ShuffleOrder::Forward) {
        // The upper bound is exclusive, so four items draw from 0..3, 1..3 and 2..3; the last item
        // needs no draw of its own.
        for (int i = 0; i + 1 < n; ++i)
            std::swap(items[i], items[eng::Random::Range(i, n)]);
    } else {
        // Works from the end instead: four items draw from 0..3, 0..2 and 0..1.
        for (int i = n - 1; i > 0; --i)
            std::swap(items[i], items[eng::Random::Range(0, i + 1)]);
    }
    return items;
}

TEST_F(ShuffleTest, EachDirectionDrawsItsOwnRangesOncePerStep) {
    struct Case {
        ShuffleOrder order;
        std::vector<int> items;
    };
    const std::vector<Case> cases = {
        {ShuffleOrder::Forward, {0, 1, 2, 3}},
        {ShuffleOrder::Backward, {0, 1, 2, 3}},
        {ShuffleOrder::Forward, {5, 6}},
        {ShuffleOrder::Backward, {5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            eng::Random::InitState(seed);
            const std::vector<int> expected = Expected(c.items, c.order);
            // Taken after the n - 1 replayed draws, this value shows where the generator stands;
            // an extra or missing draw in Shuffle would shift it.
            const int nextDraw = eng::Random::Range(0, 1000);

            eng::Random::InitState(seed);
            std::vector<int> items = c.items;
            Shuffle(std::span<int>(items), c.order);
            EXPECT_EQ(items, expected) << "seed " << seed;
            EXPECT_EQ(eng::Random::Range(0, 1000), nextDraw)
                << "one draw per step, no more (seed " << seed << ")";
        }
    }
}

// ShuffleList must match the forward replay and ShuffleArray the backward one.
TEST_F(ShuffleTest, ListAndArrayVariantsPickTheirDirection) {
    eng::Random::InitState(7);
    const std::vector<int> forward = Expected({0, 1, 2, 3}, ShuffleOrder::Forward);
    eng::Random::InitState(7);
    const std::vector<int> backward = Expected({0, 1, 2, 3}, ShuffleOrder::Backward);
    ASSERT_NE(forward, backward) << "seed 7 must tell the two directions apart";

    eng::Random::InitState(7);
    std::vector<int> list{0, 1, 2, 3};
    ShuffleList(list);
    EXPECT_EQ(list, forward);

    eng::Random::InitState(7);
    std::array<int, 4> array{0, 1, 2, 3};
    ShuffleArray(array);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), backward);
}

TEST_F(ShuffleTest, FewerThanTwoItemsStayAndDrawNothing) {
    eng::Random::InitState(3);
    const int firstDraw = eng::Random::Range(0, 1000);
    eng::Random::InitState(3);
    std::vector<int> empty;
    std::vector<int> one{42};
    ShuffleList(empty);
    ShuffleArray(one);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(eng::Random::Range(0, 1000), firstDraw);
}

TEST_F(ShuffleTest, EveryOrderOfFourComesUp) {
    // A shuffle that skipped a swap would never produce some of the 24 orders.
    std::vector<std::array<int, 4>> seen;
    // With equally likely orders, one given order is missed with probability (23/24)^2000, so 2000
    // runs make a chance failure negligible.
    for (int run = 0; run < 2000; ++run) {
        std::array<int, 4> grid{0, 3, 4, 7};
        ShuffleArray(grid);
        if (std::find(seen.begin(), seen.end(), grid) == seen.end()) seen.push_back(grid);
    }
    EXPECT_EQ(seen.size(), 24u);
}

}  // namespace
}  // namespace Vrek
