/*
 * Drives widgets on one canvas by two routes, their own setters and the UI driver that stands in
 * for the user, and checks which route fires the listeners. The driver finds a widget by its
 * hierarchy path, so the name given to Widget() has to match the last part of that path. Listeners
 * write into counters and vectors local to the test body, and these are not cleared between steps,
 * so an expectation compares the total since the test began. Where overlap matters, the centres
 * and sizes passed to Widget() decide what the pointer hits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

namespace eng {
namespace {

class WidgetRulesTest : public testing::UiTest {};

TEST_F(WidgetRulesTest, CodeSetsToggleAndSliderSilentlyButAUserAlwaysNotifies) {
    Toggle& music = Widget("Music", Root(), {100, 100}, {40, 40}).AddComponent<Toggle>();
    Slider& volume = Widget("Volume", Root(), {400, 300}, {200, 20}).AddComponent<Slider>();
    std::vector<bool> toggles;
    std::vector<float> values;
    music.OnValueChanged().AddListener([&](bool on) { toggles.push_back(on); });
    volume.OnValueChanged().AddListener([&](float v) { values.push_back(v); });

    // Both listeners are attached by now, so the empty vectors below show that the setters are
    // silent.
    music.SetIsOn(true);
    volume.SetValue(0.25f);
    EXPECT_TRUE(music.IsOn());
    EXPECT_FLOAT_EQ(volume.Value(), 0.25f);
    EXPECT_TRUE(toggles.empty());
    EXPECT_TRUE(values.empty());

    testing::Click("Canvas/Music");
    testing::SetValue("Canvas/Volume", 1.0f);
    testing::SetValue("Canvas/Volume", 1.0f);  // the same value again still notifies
    // Code had switched the toggle on, so the one click turns it off and records a single false.
    EXPECT_EQ(toggles, std::vector<bool>{false});
    // Stops the test here if an entry is missing, because the next line indexes values[1].
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    EXPECT_FLOAT_EQ(volume.Value(), 1.0f);
}

TEST_F(WidgetRulesTest, DropdownFromCodeNotifiesOnlyOnChangeAndAPickAlways) {
    Dropdown& quality = Widget("Quality", Root(), {400, 500}, {160, 30}).AddComponent<Dropdown>();
    quality.SetOptions({"Low", "Medium", "High"});
    std::vector<int> seen;
    quality.OnValueChanged().AddListener([&](int v) { seen.push_back(v); });

    // The first call notifies and the repeat does not. The silent 1 adds no entry but does move
    // the value, so the clamped 7 counts as a change and gives the second 2.
    quality.SetValue(2);
    quality.SetValue(2);
    quality.SetValueWithoutNotify(1);
    quality.SetValue(7);  // clamped to 2: a change from 1
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));

    // The first pick moves the value from 2 to 0 and the second leaves it at 0, yet both are
    // recorded.
    testing::SetValue("Canvas/Quality", 0);
    testing::SetValue("Canvas/Quality", 0);
    EXPECT_EQ(seen, (std::vector<int>{2, 2, 0, 0}));
    EXPECT_FALSE(quality.IsExpanded());
}

TEST_F(WidgetRulesTest, AnOpenListTakesTheNextPressEvenOverAButton) {
    // The dropdown's own rect spans y 485 to 515 and the button's y 280 to 320. They do not
    // overlap, so it is the open list that costs the button its click.
    Dropdown& list = Widget("List", Root(), {400, 500}, {160, 30}).AddComponent<Dropdown>();
    list.SetOptions({"A", "B"});
    int clicks = 0;
    Widget("Below", Root(), {400, 300}, {100, 40})
        .AddComponent<Button>()
        .OnClick()
        .AddListener([&] { ++clicks; });
    testing::Click("Canvas/List");
    ASSERT_TRUE(list.IsExpanded());
    // The press is used up by closing the list: the button hears nothing and the selection stays
    // at 0.
    testing::Click("Canvas/Below");
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(list.IsExpanded());
    EXPECT_EQ(list.Value(), 0);
}

TEST_F(WidgetRulesTest, ClicksReachOnlyAnInteractableUncoveredButton) {
    Entity& entity = Widget("Retire", Root(), {200, 200}, {100, 40});
    Button& retire = entity.AddComponent<Button>();
    int clicks = 0;
    retire.OnClick().AddListener([&] { ++clicks; });

    testing::Click("Canvas/Retire");
    EXPECT_EQ(clicks, 1);

    // The two off states are tried one at a time, each undone before the next, so neither can hide
    // a failure of the other. One expectation afterwards covers both clicks.
    retire.SetInteractable(false);
    testing::Click("Canvas/Retire");
    retire.SetInteractable(true);
    retire.SetEnabled(false);
    testing::Click("Canvas/Retire");
    retire.SetEnabled(true);
    EXPECT_EQ(clicks, 1);

    // A modal prompt: a full-screen image later in the hierarchy covers the button.
    Entity& prompt = Entity::Create("Prompt", Root());
    prompt.AddComponent<RectTransform>().Stretch();
    Image& backdrop = prompt.AddComponent<Image>();
    testing::Click("Canvas/Retire");
    EXPECT_EQ(clicks, 1);

    backdrop.SetRaycastTarget(false);  // a see-through overlay does not block
    testing::Click("Canvas/Retire");
    EXPECT_EQ(clicks, 2);

    // Made to block again first, so that only the prompt being inactive can let the next click
    // through.
    backdrop.SetRaycastTarget(true);
    prompt.SetActive(false);  // a closed prompt blocks nothing
    testing::Click("Canvas/Retire");
    EXPECT_EQ(clicks, 3);

    retire.OnClick().RemoveAllListeners();
    testing::Click("Canvas/Retire");
    EXPECT_EQ(clicks, 3);
}

TEST_F(WidgetRulesTest, HigherCanvasWinsAndAPressReleasedElsewhereIsNoClick) {
    int low = 0, high = 0;
    // Both buttons are 100 x 100 and centred at (400, 300), so they cover each other exactly and
    // only the canvas sort order decides which one is hit.
    Widget("Low", Root(), {400, 300}, {100, 100}).AddComponent<Button>().OnClick().AddListener([&] {
        ++low;
    });
    Entity& overlay = Entity::Create("Overlay");
    overlay.AddComponent<Canvas>().SetSortOrder(5);
    Widget("High", overlay.GetTransform(), {400, 300}, {100, 100})
        .AddComponent<Button>()
        .OnClick()
        .AddListener([&] { ++high; });
    testing::Click("Canvas/Low");  // the same spot: the overlay's button is on top
    EXPECT_EQ(high, 1);
    // 9 beats the overlay's 5, so the same spot now belongs to the lower button.
    canvasEntity_->GetComponent<Canvas>()->SetSortOrder(9);
    testing::Click("Canvas/Low");
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 1);

    // The button covers x 350 to 450 and y 250 to 350, so a release at (10, 10) is well outside
    // it.
    testing::Drag("Canvas/Low", {10, 10});
    EXPECT_EQ(low, 1);
}

TEST_F(WidgetRulesTest, ToggleGroupKeepsOneOn) {
    ToggleGroup& group = Entity::Create("TimeOfDay").AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::pair<int, bool>> changes;
    const char* names[] = {"Day", "Sunset", "Night"};
    for (int i = 0; i < 3; ++i) {
        Toggle& t =
            Widget(names[i], Root(), {100.0f + 100 * i, 100}, {50, 50}).AddComponent<Toggle>();
        t.SetGroup(&group);
        // The index is captured by value because the loop variable moves on, while the vector is
        // shared by reference and so keeps the order across toggles.
        t.OnValueChanged().AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
        toggles.push_back(&t);
    }
    // Set from code and therefore silent, which leaves just the click's two changes in the list:
    // the old toggle going off, then the new one coming on.
    toggles[0]->SetIsOn(true);
    testing::Click("Canvas/Night");
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));

    testing::Click("Canvas/Night");  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(group.AnyTogglesOn());
}

TEST_F(WidgetRulesTest, SliderWholeNumbersRangeAndFill) {
    Entity& e = Widget("Laps", Root(), {400, 300}, {200, 20});
    Slider& laps = e.AddComponent<Slider>();
    Entity& fill = Entity::Create("Fill", e.GetTransform());
    RectTransform& fillRect = fill.AddComponent<RectTransform>();
    laps.SetFillRect(&fillRect);
    // The range becomes 1 to 10, which is what makes 10 the maximum and 1 the empty end of the
    // fill below.
    laps.SetRange(10, 1);  // swapped, with a warning
    laps.SetWholeNumbers(true);
    EXPECT_TRUE(LogContains(LogLevel::Warning, "swapped"));

    // With whole numbers on, 4.4 is rounded to 4.
    testing::SetValue("Canvas/Laps", 4.4f);
    EXPECT_FLOAT_EQ(laps.Value(), 4.0f);
    testing::Drag("Canvas/Laps", {1000, 300});  // past the end: the maximum
    EXPECT_FLOAT_EQ(laps.Value(), 10.0f);
    EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, 1.0f);
    // A value set from code moves the fill too. The anchor follows the position within the range:
    // 10 gives (10 - 1) / 9 = 1, and 1 gives 0.
    laps.SetValue(1);
    EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, 0.0f);
}

}  // namespace
}  // namespace eng
