/*
 * Sends mouse and key events through SDL's queue and checks what arrives at buttons, a dropdown,
 * the debug GUI and the Input model. The fixture puts one grey button with a click counter on the
 * canvas. Events pushed together are handled by the next Render, and UI results can be read right
 * after it, while Input state needs one more engine frame.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "tests/engine/backend/frontend_fixture.h"

namespace eng::testing {
namespace {

class FrontendInputTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // The widget is made after the base SetUp, which starts the engine and the window it is
        // drawn in.
        Entity& entity = Widget("Button", kButton);
        entity.AddComponent<Image>().SetColor({0.5f, 0.5f, 0.5f, 1});
        button_ = &entity.AddComponent<Button>();
        button_->OnClick().AddListener([this] { ++clicks_; });
    }

    // The button spans 100 to 180 across and 100 to 140 up, so kInside is its centre.
    static constexpr Rect kButton{100, 100, 80, 40};
    static constexpr Vec2 kInside{140, 120};
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(FrontendInputTest, AWindowClickOnTheButtonRunsItsListener) {
    // Press and release are both queued before one Render, so a click that starts and ends within
    // a frame must still count.
    PushMouse(SDL_MOUSEBUTTONDOWN, kInside);
    PushMouse(SDL_MOUSEBUTTONUP, kInside);
    Render();
    EXPECT_EQ(clicks_, 1);

    // Pressed on the button, released off it: no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, kInside);
    PushMouse(SDL_MOUSEBUTTONUP, {20, 20});
    Render();
    EXPECT_EQ(clicks_, 1);

    button_->SetInteractable(false);
    PushMouse(SDL_MOUSEBUTTONDOWN, kInside);
    PushMouse(SDL_MOUSEBUTTONUP, kInside);
    Render();
    EXPECT_EQ(clicks_, 1) << "a button that is not interactable gets no click";
}

TEST_F(FrontendInputTest, ButtonLooksLighterUnderThePointerAndDarkerWhilePressed) {
    Render();
    // Sampled before the pointer has moved onto the button. The half grey set in SetUp leaves room
    // for the colour to become both lighter and darker.
    const int normal = PixelAt(140, 120).r;
    PushMouse(SDL_MOUSEMOTION, kInside);
    Render();
    const int hover = PixelAt(140, 120).r;
    PushMouse(SDL_MOUSEBUTTONDOWN, kInside);
    Render();
    const int pressed = PixelAt(140, 120).r;
    EXPECT_GT(hover, normal);
    EXPECT_LT(pressed, normal);
    // Released where it was pressed, which completes the click; pressing alone must not be what
    // changes the count.
    PushMouse(SDL_MOUSEBUTTONUP, kInside);
    Render();
    EXPECT_EQ(clicks_, 1);
}

TEST_F(FrontendInputTest, MouseAndKeysReachTheInputModel) {
    PushMouse(SDL_MOUSEBUTTONDOWN, {30, 40});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_UP;
    SDL_PushEvent(&key);
    Render();
    RunFrames(1);  // what was fed shows from the next frame
    EXPECT_TRUE(Input::GetKey(Key::UpArrow));
    EXPECT_TRUE(Input::GetKey(Key::Mouse0));
    // PushMouse turned y over for SDL and the front end turns it back, so the same point is
    // expected.
    EXPECT_EQ(Input::MousePosition(), (Vec2{30, 40}));
    ASSERT_EQ(Input::TouchCount(), 1) << "the held mouse is also touch 0";
    EXPECT_EQ(Input::GetTouch(0)->position, (Vec2{30, 40}));
}

TEST_F(FrontendInputTest, ADropdownOpensItsListInTheWindowAndTakesAPick) {
    Entity& entity = Widget("TimeOfDay", {20, 180, 120, 30});
    entity.AddComponent<Image>().SetColor({0.3f, 0.3f, 0.3f, 1});
    auto& dropdown = entity.AddComponent<Dropdown>();
    dropdown.SetOptions({"Day", "Sunset", "Night"});
    // -1 is no option's index, so it shows that the listener has not run.
    int picked = -1;
    dropdown.OnValueChanged().AddListener([&](int value) { picked = value; });

    // The centre of the dropdown: 20 + 120 / 2 = 80 and 180 + 30 / 2 = 195.
    PushMouse(SDL_MOUSEBUTTONDOWN, {80, 195});
    PushMouse(SDL_MOUSEBUTTONUP, {80, 195});
    Render();
    ASSERT_TRUE(dropdown.IsExpanded());
    const Rect night = dropdown.OptionRect(2);
    // The dropdown's own 0.3 grey is about 77 of 255, far below 230, so bright pixels over half
    // the option must come from the open list.
    EXPECT_GT(BrightPixelsIn(night, 230), static_cast<int>(night.width * night.height / 2))
        << "the open list is drawn over what lies below";

    const Vec2 onNight = night.Center();
    PushMouse(SDL_MOUSEBUTTONDOWN, onNight);
    PushMouse(SDL_MOUSEBUTTONUP, onNight);
    Render();
    EXPECT_EQ(picked, 2);
    EXPECT_FALSE(dropdown.IsExpanded());
}

// The debug button has no object of its own: it is asked for again in each Update, and the call
// returns true when it was pressed.
class DebugPanel : public Component {
public:
    void Update() override {
        // Debug buttons are placed from the top-left corner, y down.
        if (DebugGui::Button({10, 10, 100, 30}, "Respawn")) ++presses;
    }
    int presses = 0;
};

TEST_F(FrontendInputTest, AWindowClickPressesADebugButton) {
    auto& panel = Entity::Create("Debug").AddComponent<DebugPanel>();
    Render();
    // The button reaches from 10 to 40 below the top, so its middle is 25 down, at y = 240 - 25 =
    // 215 from the bottom.
    const Vec2 onButton{60, kHeight - 25.0f};
    PushMouse(SDL_MOUSEBUTTONDOWN, onButton);
    PushMouse(SDL_MOUSEBUTTONUP, onButton);
    // Runs on for three frames, so a press reported again in a later frame would push the count
    // above one.
    Render(3);
    EXPECT_EQ(panel.presses, 1);
    // The same button seen from the bottom-left: its lower edge is at 240 - 40 = 200.
    EXPECT_GT(BrightPixelsIn({10, kHeight - 40.0f, 100, 30}, 200), 10) << "its label is drawn";
}

}  // namespace
}  // namespace eng::testing
