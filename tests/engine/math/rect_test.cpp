/*
 * Checks that a Rect built from corners equals one built from position and size, and that point
 * and overlap queries treat the edges consistently.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Rect, AccessorsAndMinMaxConstruction) {
    const Rect r = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(r, (Rect{1, 2, 4, 6}));
    EXPECT_EQ(r.XMax(), 5);
    EXPECT_EQ(r.YMax(), 8);
    EXPECT_EQ(r.Center(), (Vec2{3, 5}));
    EXPECT_EQ(r.Size(), (Vec2{4, 6}));
    EXPECT_EQ(r.Min(), (Vec2{1, 2}));
}

TEST(Rect, ContainsIncludesMinimumEdgesOnly) {
    const Rect r{0, 0, 10, 10};
    // The minimum edges belong to the rectangle and the maximum edges do not, so (0, 0) is inside
    // while (10, 5) is out.
    const struct {
        Vec2 p;
        bool inside;
    } cases[] = {{{5, 5}, true},   {{0, 0}, true},      {{10, 5}, false},
                 {{5, 10}, false}, {{-0.1f, 5}, false}, {{9.99f, 9.99f}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(Rect, OverlapsNeedsSharedInterior) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    // This box starts at x = 10, exactly where r ends.
    EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));
    EXPECT_FALSE(r.Overlaps({0, -5, 5, 5}));
    EXPECT_FALSE(r.Overlaps({20, 20, 1, 1}));
}

}  // namespace
}  // namespace eng
