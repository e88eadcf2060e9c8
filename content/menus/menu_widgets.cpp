/*
 * Builds the main menu's widgets from the shared ui helpers, adding the menu's colours, sizes and
 * listeners. Each function places an entity under the given parent, adds its graphics and
 * component, and returns a reference so that the caller can set values or keep it. Larger pieces
 * reuse smaller ones: Arrow is a Button, Switch uses Picture, and CoinTossScreen is assembled from
 * Screen, Heading, Card, Caption and Button. AddNavigator is applied to the canvas itself rather
 * than to one widget.
 */
#include "content/menus/menu_widgets.h"

#include "content/menus/menu_sprites.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/championships/coin_flip.h"
#include "game/menus/menu_navigator.h"

namespace content::menu {

namespace {

using eng::Vec2;

constexpr eng::Color kCard{0.07f, 0.09f, 0.14f, 0.88f};
constexpr eng::Color kBox{0.16f, 0.19f, 0.27f, 1};
constexpr eng::Color kPrimary{0.88f, 0.55f, 0.10f, 1};

// Gives an entity its Image. The image is left as a raycast target, so purely decorative parts
// have to switch that off themselves.
eng::Image& Box(eng::Entity& e, eng::Color color) {
    auto& image = e.AddComponent<eng::Image>();
    image.SetColor(color);
    return image;
}

}  // namespace

eng::Transform& Screen(eng::Transform& canvas, std::string name) {
    return ui::Fill(canvas, std::move(name)).GetTransform();
}

eng::Transform& Card(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    return ui::Panel(parent, std::move(name), anchor, position, size, kCard).GetTransform();
}

eng::Text& Heading(eng::Transform& screen, std::string_view text) {
    return ui::Label(screen, "Heading", kTop, {0, -28}, {900, 56}, text, 38, look::kText);
}

eng::Text& Caption(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::string_view text, int fontSize) {
    return ui::Label(parent, std::move(name), anchor, position, size, text, fontSize, look::kMuted);
}

// The action is added as a listener at creation. Primary only changes the colour, not the
// behaviour.
eng::Button& Button(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string_view caption, Action action, bool primary) {
    eng::Button& button = ui::TextButton(parent, std::move(name), anchor, position, size, caption,
                                         primary ? kPrimary : look::kButton);
    button.OnClick().AddListener(std::move(action));
    return button;
}

eng::Button& Arrow(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, bool next,
                   Action action) {
    eng::Button& button = Button(parent, std::move(name), anchor, position, {64, 64},
                                 next ? ">" : "<", std::move(action));
    // The caption is found by the child name "Text", which has to match the name ui::TextButton
    // gives it. If there is no such child, the arrow still works but keeps the default text style.
    if (auto* label = button.GetEntity().GetTransform().Find("Text")) {
        auto* text = label->GetEntity().GetComponent<eng::Text>();
        text->SetRichText(false);  // the signs would read as the start of a tag
        text->SetFontSize(36);
    }
    return button;
}

eng::Toggle& Switch(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                    std::string_view caption, std::function<void(bool)> changed) {
    eng::Entity& e = ui::Place(parent, std::move(name), anchor, position, {420, 56});
    // A fully transparent image over the 420 x 56 row gives the toggle a graphic as large as the
    // row, not just the 56-unit box.
    Box(e, {0, 0, 0, 0});
    eng::Entity& box = ui::Place(e.GetTransform(), "Box", {0, 0.5f}, {0, 0}, {56, 56});
    Box(box, kBox);
    eng::Image& tick = Picture(box.GetTransform(), "Tick", kCentre, {0, 0}, {44, 44});
    tick.SetTexture(MenuSprite(kTickSprite));
    tick.SetColor(kPrimary);
    // The caption starts 20 units after the 56-wide box and fills the rest of the row: 76 + 344 =
    // 420.
    ui::Label(e.GetTransform(), "Text", {0, 0.5f}, {76, 0}, {344, 56}, caption, 26, look::kText,
              eng::TextAnchor::MiddleLeft);
    auto& toggle = e.AddComponent<eng::Toggle>();
    toggle.SetCheckMark(&tick);
    // The listener goes on last, so nothing done while setting up the toggle can reach `changed`.
    toggle.OnValueChanged().AddListener(std::move(changed));
    return toggle;
}

eng::Toggle& Choice(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                    std::string_view caption, eng::ToggleGroup& group,
                    std::function<void(bool)> changed) {
    eng::Entity& e = ui::Place(parent, std::move(name), anchor, position, size);
    Box(e, kBox);
    // The lit fill covers the whole box and is added before the caption, which keeps the text
    // later in sibling order. It serves as the toggle's check mark, so being chosen shows as a
    // change of colour.
    eng::Entity& lit = ui::Fill(e.GetTransform(), "Chosen");
    eng::Image& glow = Box(lit, kPrimary);
    // Leaves the box's own image, on the entity that holds the toggle, as the pointer's target.
    glow.SetRaycastTarget(false);
    ui::Label(e.GetTransform(), "Text", kCentre, {0, 0}, size, caption, 24, look::kText);
    auto& toggle = e.AddComponent<eng::Toggle>();
    toggle.SetCheckMark(&glow);
    toggle.SetGroup(&group);
    toggle.OnValueChanged().AddListener(std::move(changed));
    return toggle;
}

// Fill and handle each get a full-size area as parent, and the slider is handed their rects to
// move. Neither takes the pointer, so a press lands on the bar's own image beside the Slider. No
// listener is attached and no value set; that is up to the caller.
eng::Slider& Bar(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    eng::Entity& e = ui::Place(parent, std::move(name), anchor, position, size);
    Box(e, kBox);
    eng::Entity& fillArea = ui::Fill(e.GetTransform(), "FillArea");
    eng::Entity& fill = ui::Fill(fillArea.GetTransform(), "Fill");
    Box(fill, kPrimary).SetRaycastTarget(false);
    eng::Entity& handleArea = ui::Fill(e.GetTransform(), "HandleArea");
    eng::Entity& handle = ui::Fill(handleArea.GetTransform(), "Handle");
    handle.GetComponent<eng::RectTransform>()->SetSizeDelta({22, 16});
    Box(handle, look::kText).SetRaycastTarget(false);
    auto& slider = e.AddComponent<eng::Slider>();
    slider.SetFillRect(fill.GetComponent<eng::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<eng::RectTransform>());
    return slider;
}

// Starts white and without a texture: the caller sets one, and may tint it as Switch does with its
// tick. Taking no pointer, it can lie on a widget without blocking it.
eng::Image& Picture(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                    Vec2 size) {
    eng::Image& image =
        Box(ui::Place(parent, std::move(name), anchor, position, size), eng::Color::White());
    image.SetRaycastTarget(false);
    return image;
}

eng::Transform& CoinTossScreen(eng::Transform& canvas, Vrek::CoinFlip& coin, Action heads,
                               Action tails, Action start) {
    eng::Transform& screen = Screen(canvas, "CoinFlipPanel");
    Heading(screen, "THE COIN TOSS");
    eng::Transform& card = Card(screen, "Toss", kBottom, {0, 24}, {760, 170});
    Caption(card, "Call", kTop, {0, -10}, {700, 30}, "Call it: the winner's team starts on pole",
            22);
    // CoinFlip keeps the buttons' entities, not the Button components, hence the conversion.
    const auto entityOf = [](eng::Button& button) { return &button.GetEntity(); };
    coin.HeadsButton = entityOf(
        Button(card, "Heads", kBottom, {-120, 24}, {200, 64}, "HEADS", std::move(heads), true));
    coin.TailsButton = entityOf(
        Button(card, "Tails", kBottom, {120, 24}, {200, 64}, "TAILS", std::move(tails), true));
    // Starts empty, and its address goes to the coin so that the result can be written there.
    coin.HeadsOrTailsText =
        &ui::Label(card, "Result", kTop, {0, -44}, {720, 44}, "", 30, look::kText);
    // Shares the card's bottom strip with HEADS and TAILS: it is 300 wide and only 120 units to
    // the side of each. The three would overlap if shown together, and nothing here hides any of
    // them.
    coin.StartRaceButton = entityOf(Button(card, "StartRace", kBottom, {0, 20}, {300, 60},
                                           "START RACE", std::move(start), true));
    return screen;
}

// The navigator lives on the canvas's entity, and its highlight is created under the same canvas.
// Add one per canvas; an empty `onCancel` is stored as it is.
void AddNavigator(eng::Canvas& canvas, Action onCancel) {
    auto& navigator = canvas.GetEntity().AddComponent<Vrek::MenuNavigator>();
    navigator.canvas = &canvas;
    navigator.highlight = &ui::FocusHighlight(canvas.GetTransform(), look::kAccent);
    navigator.onCancel = std::move(onCancel);
}

}  // namespace content::menu
