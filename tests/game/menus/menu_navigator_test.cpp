/*
 * Drives a MenuNavigator with fed keys, pad buttons, stick and mouse, and checks which widget
 * holds the focus and what gets pressed. SetUp lays out a small canvas and runs a frame so the
 * navigator can pick its first focus. Input takes effect only when frames run, so the tests feed,
 * run frames and then look. Listeners record clicks, slider changes and cancels in the fixture's
 * counters, which the tests compare with the presses they made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/menus/menu_navigator.h"

namespace Vrek {
namespace {

using eng::Key;

// A column of three buttons on the left, one button to their right, and a slider below.
class MenuNavigatorTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Entity& root = eng::Entity::Create("Canvas");
        canvas_ = &root.AddComponent<eng::Canvas>();
        // Places Left0, Left1 and Left2 at heights 500, 400 and 300. Heights grow upwards, so
        // Left0 is the top one, and Right at height 400 is level with Left1.
        for (int i = 0; i < 3; ++i)
            AddButton("Left" + std::to_string(i), {100, 500.0f - 100 * i});
        AddButton("Right", {500, 400});
        eng::Entity& slider = Widget("Slider", {300, 100}, {300, 40});
        slider_ = &slider.AddComponent<eng::Slider>();
        slider_->SetValue(0.5f);
        // Added after the starting value is set, so slides_ counts just the changes a test causes.
        slider_->OnValueChanged().AddListener([this](float) { ++slides_; });
        eng::Entity& frame = Widget("Highlight", {0, 0}, {10, 10});
        // The frame lies over the focused widget. Widgets covered by something that takes the
        // pointer lose the focus, so the frame must not be a raycast target.
        frame.GetComponent<eng::Image>()->SetRaycastTarget(false);
        navigator_ = &root.AddComponent<MenuNavigator>();
        navigator_->canvas = canvas_;
        navigator_->highlight = frame.GetComponent<eng::RectTransform>();
        navigator_->onCancel = [this] { ++cancels_; };
        RunFrames(1);
    }

    eng::Entity& Widget(const std::string& name, eng::Vec2 at, eng::Vec2 size) {
        eng::Entity& e = eng::Entity::Create(name, canvas_->GetTransform());
        // With both anchors in the lower left corner and the pivot in the middle, the given
        // position is the widget's centre.
        e.AddComponent<eng::RectTransform>().Set({0, 0}, {0, 0}, {0.5f, 0.5f}, at, size);
        e.AddComponent<eng::Image>();
        return e;
    }

    void AddButton(const std::string& name, eng::Vec2 at) {
        eng::Entity& e = Widget(name, at, {160, 60});
        e.AddComponent<eng::Button>().OnClick().AddListener(
            [this, name] { clicks_.push_back(name); });
    }

    // Runs one frame with the key down and one with it up, so two taps in a row count as two
    // presses. TapPad does the same for the pad.
    void Tap(Key key) {
        eng::Input::FeedKey(key, true);
        RunFrames(1);
        eng::Input::FeedKey(key, false);
        RunFrames(1);
    }
    void TapPad(int button) {
        eng::Input::FeedPadButton(button, true);
        RunFrames(1);
        eng::Input::FeedPadButton(button, false);
        RunFrames(1);
    }

    // Gives an empty string when nothing has the focus, so a comparison fails cleanly instead of
    // dereferencing null.
    std::string FocusedName() const {
        return navigator_->Focused() != nullptr ? navigator_->Focused()->GetEntity().Name() : "";
    }

    eng::Canvas* canvas_ = nullptr;
    eng::Slider* slider_ = nullptr;
    MenuNavigator* navigator_ = nullptr;
    std::vector<std::string> clicks_;
    int slides_ = 0;
    int cancels_ = 0;
};

TEST_F(MenuNavigatorTest, StartsTopLeftAndShowsTheHighlightOnlyOnceUsed) {
    EXPECT_FALSE(navigator_->highlight->GetEntity().ActiveSelf());
    Tap(Key::DownArrow);
    EXPECT_EQ(FocusedName(), "Left0") << "the first press shows where the focus is";
    EXPECT_TRUE(navigator_->highlight->GetEntity().ActiveSelf());
    // The point is the centre of Left0, which shows that the frame has moved there from its
    // starting place.
    EXPECT_TRUE(navigator_->highlight->ScreenRect().Contains({100, 500}));
}

TEST_F(MenuNavigatorTest, ArrowsAndPadMoveAlongRowsAndColumnsAndPress) {
    Tap(Key::DownArrow);
    // The first press merely revealed the focus on Left0; this second one moves it.
    Tap(Key::DownArrow);
    EXPECT_EQ(FocusedName(), "Left1");
    TapPad(MenuNavigator::kPadRight);
    EXPECT_EQ(FocusedName(), "Right") << "level with Left1, to its right";
    Tap(Key::Return);
    TapPad(MenuNavigator::kPadLeft);
    EXPECT_EQ(FocusedName(), "Left1");
    TapPad(MenuNavigator::kPadA);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Right", "Left1"}));
    Tap(Key::UpArrow);
    Tap(Key::UpArrow);
    EXPECT_EQ(FocusedName(), "Left0") << "nothing further up";
}

TEST_F(MenuNavigatorTest, AHeldStickRepeatsAfterAWait) {
    Tap(Key::DownArrow);
    // A positive value on this axis means down. The first step comes at once, the next somewhere
    // between 0.3 and 0.5 seconds of holding.
    eng::Input::FeedPadAxis(eng::PadAxis::LeftY, 0.9f);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Left1");
    RunSeconds(0.3f);
    EXPECT_EQ(FocusedName(), "Left1");
    RunSeconds(0.2f);
    EXPECT_EQ(FocusedName(), "Left2");
    // Lets the stick go, so that it does not stay held beyond the checks.
    eng::Input::FeedPadAxis(eng::PadAxis::LeftY, 0);
    RunFrames(1);
}

TEST_F(MenuNavigatorTest, LeftAndRightMoveAFocusedSlider) {
    Tap(Key::DownArrow);
    // After the revealing press, three more go through Left1 and Left2 to the slider, although it
    // is centred to the right of the column.
    for (int i = 0; i < 3; ++i)
        Tap(Key::DownArrow);
    ASSERT_EQ(FocusedName(), "Slider");
    // One step is a tenth: the value goes from 0.5 to 0.6, then back through 0.5 to 0.4, giving
    // three notifications.
    Tap(Key::RightArrow);
    EXPECT_NEAR(slider_->Value(), 0.6f, 0.01f);
    Tap(Key::LeftArrow);
    Tap(Key::LeftArrow);
    EXPECT_NEAR(slider_->Value(), 0.4f, 0.01f);
    EXPECT_EQ(slides_, 3) << "each step notifies as a player's press would";
}

TEST_F(MenuNavigatorTest, EscapeAndPadBGoBackAndTheMouseHidesTheHighlight) {
    Tap(Key::Escape);
    TapPad(MenuNavigator::kPadB);
    EXPECT_EQ(cancels_, 2);
    Tap(Key::DownArrow);
    ASSERT_TRUE(navigator_->highlight->GetEntity().ActiveSelf());
    eng::Input::FeedMousePosition({640, 300});
    RunFrames(1);
    EXPECT_FALSE(navigator_->highlight->GetEntity().ActiveSelf());
}

TEST_F(MenuNavigatorTest, AFocusedWidgetThatGoesAwayHandsTheFocusOn) {
    Tap(Key::DownArrow);
    eng::Entity::Find("Left0")->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Left1");
}

// The start button shows once the coin has landed: until the player moves the focus, it follows
// the top-left widget; once he has, it stays where he put it.
TEST_F(MenuNavigatorTest, UntilThePlayerMovesItTheFocusFollowsTheTopLeftWidget) {
    // This press shows the highlight without moving the focus, so the focus still counts as
    // untouched by the player.
    Tap(Key::DownArrow);
    ASSERT_EQ(FocusedName(), "Left0");
    eng::Entity::Find("Left0")->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Left1");
    eng::Transform* hidden = canvas_->GetTransform().Find("Left0");
    hidden->GetEntity().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Left0");
    // Now the player has moved the focus to Left1, so hiding and showing Left0 again must no
    // longer draw it away.
    Tap(Key::DownArrow);
    ASSERT_EQ(FocusedName(), "Left1");
    hidden->GetEntity().SetActive(false);
    RunFrames(1);
    hidden->GetEntity().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Left1");
}

// A race's navigator moves only among its panels' buttons, never into the driving controls.
TEST_F(MenuNavigatorTest, WithRootsOnlyTheWidgetsUnderThemTakeTheFocus) {
    eng::Entity& panel = Widget("Panel", {900, 300}, {300, 300});
    eng::Entity& start = eng::Entity::Create("Start", panel.GetTransform());
    start.AddComponent<eng::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                 {120, 50});
    start.AddComponent<eng::Image>();
    start.AddComponent<eng::Button>().OnClick().AddListener([this] { clicks_.push_back("Start"); });
    navigator_->roots = {&panel};
    RunFrames(1);
    // Return presses the focused button at once; unlike an arrow, it needs no earlier press to
    // reveal the highlight.
    Tap(Key::Return);
    EXPECT_EQ(clicks_, std::vector<std::string>{"Start"});
    panel.SetActive(false);
    RunFrames(1);
    EXPECT_EQ(navigator_->Focused(), nullptr);
    Tap(Key::Return);
    EXPECT_EQ(clicks_.size(), 1u) << "nothing to press while the panel is away";
}

// A prompt over the pause menu: the covered buttons cannot take a press, so the focus moves onto
// the prompt's own and back when it closes.
TEST_F(MenuNavigatorTest, WidgetsCoveredByAnOverlayAreLeftOut) {
    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    ASSERT_EQ(FocusedName(), "Left1");
    eng::Entity& prompt = Widget("Prompt", {0, 0}, {800, 700});
    // Moving the pivot to the corner makes the prompt span 0 to 800 by 0 to 700, which covers all
    // the fixture's buttons and the slider.
    prompt.GetComponent<eng::RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 700});
    AddButton("Yes", {300, 300});
    eng::Entity* yes = eng::Entity::Find("Yes");
    // As a child of the prompt, Yes disappears together with it.
    yes->GetTransform().SetParent(&prompt.GetTransform());
    RunFrames(1);
    EXPECT_EQ(FocusedName(), "Yes");
    Tap(Key::Return);
    EXPECT_EQ(clicks_, std::vector<std::string>{"Yes"});
    prompt.SetActive(false);
    RunFrames(1);
    // The focus returns to the top left widget and not to Left1, where it was before the prompt
    // opened.
    EXPECT_EQ(FocusedName(), "Left0");
}

}  // namespace
}  // namespace Vrek
