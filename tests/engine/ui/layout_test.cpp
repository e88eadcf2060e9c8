/*
 * Checks where canvas layout puts rectangles on the screen and in what order graphics are drawn.
 * The parameterised test gives one RectTransform its anchors, pivot, position and size, then
 * compares ScreenRect at two screen sizes. The other tests nest and scale rectangles, and collect
 * a draw list from two canvases. The expected numbers assume that the fixture starts with an 800 x
 * 600 screen, and y grows upwards from the bottom edge.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_fixture.h"

namespace eng {
namespace {

class LayoutTest : public testing::UiTest {};

// Anchors are fractions of the parent, and position moves the pivot away from the anchor point.
// Where the two anchors differ on an axis, size is added to the span between them; where they
// match, it is the size itself. The last two fields are the expected screen rectangles.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect at800x600;
    Rect at1600x900;
};

class AnchoredChild : public LayoutTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchoredChild, FollowsTheCanvasWhenTheScreenResizes) {
    const AnchorCase& c = GetParam();
    Entity& e = Entity::Create("W", Root());
    RectTransform& rt = e.AddComponent<RectTransform>();
    rt.Set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    EXPECT_EQ(rt.ScreenRect(), c.at800x600) << c.name;
    // Nothing is set on the RectTransform again, so the second answer has to follow from the new
    // screen size.
    Display::SetSize(1600, 900);
    EXPECT_EQ(rt.ScreenRect(), c.at1600x900) << c.name;
}

// TopRightCorner at 800 x 600: the anchor is (800, 600), the position moves the pivot to (790,
// 590), and subtracting 100 x 50 gives the corner (690, 540). StretchWithMargins: the span 800 x
// 600 plus (-40, -20) is 760 x 580, centred on (400, 300), so it starts at (20, 10).
INSTANTIATE_TEST_SUITE_P(Anchors, AnchoredChild,
                         ::testing::Values(AnchorCase{"TopRightCorner",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {100, 50},
                                                      {690, 540, 100, 50},
                                                      {1490, 840, 100, 50}},
                                           AnchorCase{"Centre",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {300, 250, 200, 100},
                                                      {700, 400, 200, 100}},
                                           AnchorCase{"StretchWithMargins",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-40, -20},
                                                      {20, 10, 760, 580},
                                                      {20, 10, 1560, 880}},
                                           AnchorCase{"BottomBar",
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 5},
                                                      {0, 30},
                                                      {0, 5, 800, 30},
                                                      {0, 5, 1600, 30}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(LayoutTest, NestedScaledAndScreenScaledLayout) {
    Entity& panel = Entity::Create("Panel", Root());
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Set({0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    Entity& child = Entity::Create("Child", panel.GetTransform());
    RectTransform& childRect = child.AddComponent<RectTransform>();
    // The panel's top right corner is (300, 200); less the child's 50 x 20 that is (250, 180).
    childRect.Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 20});
    EXPECT_EQ(childRect.ScreenRect(), (Rect{250, 180, 50, 20}));

    panel.GetTransform().SetLocalScale({2, 2, 1});  // about the panel's pivot (100, 100)
    // Distances from the pivot double: x is 100 + 150 * 2 = 400 and y is 100 + 80 * 2 = 260.
    EXPECT_EQ(childRect.ScreenRect(), (Rect{400, 260, 100, 40}));
    panel.GetTransform().SetLocalScale({1, 1, 1});

    panelRect.SetAnchoredPosition({0, 0});  // a parent's change reaches a cached child
    EXPECT_EQ(childRect.ScreenRect(), (Rect{150, 80, 50, 20}));

    // A layout made for 400 x 300 doubles on the 800 x 600 screen.
    canvasEntity_->GetComponent<Canvas>()->SetScaleWithScreenSize({400, 300}, 0.5f);
    // Both 800 / 400 and 600 / 300 are 2, so the previous rectangle doubles in position and size.
    EXPECT_EQ(childRect.ScreenRect(), (Rect{300, 160, 100, 40}));
}

TEST_F(LayoutTest, DrawListFollowsSortOrderThenHierarchy) {
    Entity& back = Entity::Create("Back", Root());
    back.AddComponent<Image>();
    Entity& label = Entity::Create("Label", back.GetTransform());
    label.AddComponent<Text>("Hi");
    Entity& front = Entity::Create("Front", Root());
    front.AddComponent<Image>();
    Entity& hidden = Entity::Create("Hidden", Root());
    hidden.AddComponent<Image>();
    hidden.SetActive(false);
    Entity& popup = Entity::Create("Popup");
    // This canvas is created last, but its order of -1 puts Badge ahead of the root canvas.
    popup.AddComponent<Canvas>().SetSortOrder(-1);
    // A disabled component is left out, just as the inactive Hidden entity is.
    Entity::Create("Toast", popup.GetTransform()).AddComponent<Image>().SetEnabled(false);
    Entity::Create("Badge", popup.GetTransform()).AddComponent<Image>();

    std::vector<UiDrawItem> items;
    CollectUiDrawList(items);
    std::vector<std::string> names;
    for (const UiDrawItem& item : items)
        names.push_back(item.graphic->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Badge", "Back", "Label", "Front"}));
    // Without a RectTransform a graphic fills its parent's rectangle (here the screen).
    EXPECT_EQ(items[1].screenRect, (Rect{0, 0, 800, 600}));
}

}  // namespace
}  // namespace eng
