/*
 * Creates the entities and components that make up a screen, so that scenes need only give names,
 * places and colours. MakeCanvas gives the root whose transform serves as parent for the widgets.
 * Place gives a widget its rectangle; Panel and Label add a graphic to it, and TextButton combines
 * a placed image with a Label as caption. The references returned point to components that belong
 * to their entities.
 */
#include "content/ui/widgets.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content::ui {

namespace {

constexpr int kButtonFontSize = 24;
// Widths and heights weigh equally when the window's shape differs from the reference.
constexpr float kMatchWidthOrHeight = 0.5f;

}  // namespace

eng::Canvas& MakeCanvas(std::string name, int sortOrder) {
    auto& canvas = eng::Entity::Create(std::move(name)).AddComponent<eng::Canvas>();
    canvas.SetScaleWithScreenSize(kReferenceResolution, kMatchWidthOrHeight);
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

eng::Camera& MakeBackdropCamera(eng::Color background) {
    eng::Entity& entity = eng::Entity::Create("Main Camera");
    entity.SetTag(eng::Camera::kMainCameraTag);
    auto& camera = entity.AddComponent<eng::Camera>();
    camera.SetClearFlags(eng::CameraClear::SolidColor);
    camera.SetBackgroundColor(background);
    return camera;
}

eng::Entity& Place(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   eng::Vec2 size) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    // Using one point for both anchors and the pivot keeps the size fixed and lines up like with
    // like. An anchor of {1, 0.5} with a position of {-20, 0} puts the widget's right edge 20
    // units inside the parent's right edge.
    e.AddComponent<eng::RectTransform>().Set(anchor, anchor, anchor, position, size);
    return e;
}

// Adds no graphic, so it can serve as a bare container or be given one by the caller.
eng::Entity& Fill(eng::Transform& parent, std::string name) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    e.AddComponent<eng::RectTransform>().Stretch();
    return e;
}

eng::Image& Panel(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                  eng::Vec2 size, eng::Color color) {
    auto& image = Place(parent, std::move(name), anchor, position, size).AddComponent<eng::Image>();
    image.SetColor(color);
    return image;
}

eng::Text& Label(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, std::string_view text, int fontSize, eng::Color color,
                 eng::TextAnchor alignment) {
    auto& label =
        Place(parent, std::move(name), anchor, position, size).AddComponent<eng::Text>(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    // A caption covers its whole button, so it must let the pointer through to the image beneath.
    label.SetRaycastTarget(false);
    return label;
}

eng::Button& TextButton(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size, std::string_view caption,
                        eng::Color color) {
    eng::Entity& e = Place(parent, std::move(name), anchor, position, size);
    // This image is both the button's face and what the pointer meets.
    e.AddComponent<eng::Image>().SetColor(color);
    auto& button = e.AddComponent<eng::Button>();
    // The caption has the button's full size and is centred in it. The font size does not adapt,
    // so the caller must choose a size that fits the text.
    Label(e.GetTransform(), "Text", {0.5f, 0.5f}, {0, 0}, size, caption, kButtonFontSize,
          eng::Color::White());
    return button;
}

eng::RectTransform& FocusHighlight(eng::Transform& canvas, eng::Color color) {
    // The size is only a start value; whoever places the frame sets the real one, and the bars
    // follow.
    eng::Entity& frame = Place(canvas, "Highlight", {0, 0}, {0, 0}, {10, 10});
    // Each bar is tied to one edge of the frame. Where min and max differ it stretches with the
    // frame and its size there is 0; in the other direction it is 5 thick. The top bar runs from
    // {0, 1} to {1, 1}, and its central pivot leaves 2.5 outside the edge and 2.5 inside.
    const struct {
        const char* name;
        eng::Vec2 min, max, size;
    } kBars[] = {{"Top", {0, 1}, {1, 1}, {0, 5}},
                 {"Bottom", {0, 0}, {1, 0}, {0, 5}},
                 {"Left", {0, 0}, {0, 1}, {5, 0}},
                 {"Right", {1, 0}, {1, 1}, {5, 0}}};
    for (const auto& bar : kBars) {
        eng::Entity& e = eng::Entity::Create(bar.name, frame.GetTransform());
        e.AddComponent<eng::RectTransform>().Set(bar.min, bar.max, {0.5f, 0.5f}, {0, 0}, bar.size);
        auto& image = e.AddComponent<eng::Image>();
        image.SetColor(color);
        image.SetRaycastTarget(false);
    }
    // Hiding the frame hides the four bars with it, so a navigator has one entity to switch.
    frame.SetActive(false);
    // Place has added the RectTransform, so the pointer is not null here.
    return *frame.GetComponent<eng::RectTransform>();
}

}  // namespace content::ui
