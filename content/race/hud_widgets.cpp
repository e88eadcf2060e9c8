/*
 * Makes the entities from which the race HUD is put together. Place and Stretched create an entity
 * with its rectangle, Box and Label put a colour or words on one, and Overlay and PanelButton
 * combine these. Box and Label switch raycasts off so that decoration does not catch clicks, and a
 * widget meant to be clicked has to switch them on again.
 */
#include "content/race/hud_widgets.h"

#include <utility>

#include "engine/ui/rect_transform.h"

namespace content::hud {

eng::Entity& Place(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   eng::Vec2 size) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    e.AddComponent<eng::RectTransform>().Set(anchor, anchor, anchor, position, size);
    return e;
}

eng::Entity& Stretched(eng::Transform& parent, std::string name) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    e.AddComponent<eng::RectTransform>().Stretch();
    return e;
}

eng::Image& Box(eng::Entity& e, eng::Color colour) {
    auto& image = e.AddComponent<eng::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return image;
}

eng::Text& Label(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, int fontSize, eng::TextAnchor alignment, eng::Color colour,
                 std::string_view text) {
    auto& t = Place(parent, std::move(name), anchor, position, size).AddComponent<eng::Text>(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(alignment);
    t.SetColor(colour);
    t.SetRaycastTarget(false);
    return t;
}

eng::Entity& Overlay(eng::Transform& canvas, std::string name, std::string_view title,
                     eng::Color titleColour, eng::Vec2 size) {
    eng::Entity& panel = Place(canvas, std::move(name), {0.5f, 0.5f}, {0, 0}, size);
    Box(panel, kPanel);
    // Has to stay the panel's first child, because BuildOtherPanels finds the fail panel's title
    // as child 0.
    Label(panel.GetTransform(), "Title", {0.5f, 1}, {0, -20}, {size.x - 40, 60}, 40,
          eng::TextAnchor::MiddleCenter, titleColour, title);
    panel.SetActive(false);
    return panel;
}

eng::Button& PanelButton(eng::Transform& panel, std::string name, std::string_view text, float x,
                         eng::Text*& label, float y) {
    eng::Entity& e = Place(panel, std::move(name), {0.5f, 0}, {x, y}, {200, 60});
    // The box takes the clicks for the button, while the label over it lets them through.
    Box(e, {0.2f, 0.25f, 0.32f, 1}).SetRaycastTarget(true);
    label = &Label(e.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, {200, 60}, 26,
                   eng::TextAnchor::MiddleCenter, eng::Color::White(), text);
    return e.AddComponent<eng::Button>();
}

eng::Button& PanelButton(eng::Transform& panel, std::string name, std::string_view text, float x,
                         float y, std::function<void()> onClick) {
    // The other overload must hand its label back, but callers of this one have no use for it, so
    // the pointer is dropped.
    eng::Text* label = nullptr;
    eng::Button& button = PanelButton(panel, std::move(name), text, x, label, y);
    button.OnClick().AddListener(std::move(onClick));
    return button;
}

}  // namespace content::hud
