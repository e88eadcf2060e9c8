#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/text_anchor.h"

namespace eng {
class Button;
class Camera;
class Canvas;
class Entity;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

// Small builders for the scenes' screen widgets. Positions and sizes are in the units of a canvas
// laid out for 1280 x 720.
namespace content::ui {

inline constexpr eng::Vec2 kReferenceResolution{1280, 720};

// A root object with a canvas scaled from the reference resolution; higher orders draw on top.
eng::Canvas& MakeCanvas(std::string name, int sortOrder);
// A camera that draws nothing but a plain background (screens without a 3-D view).
eng::Camera& MakeBackdropCamera(eng::Color background);

// A widget whose anchor and pivot are both `anchor` (0..1 of the parent), moved by `position`.
eng::Entity& Place(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   eng::Vec2 size);
// A widget over the whole parent.
eng::Entity& Fill(eng::Transform& parent, std::string name);

eng::Image& Panel(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                  eng::Vec2 size, eng::Color color);
eng::Text& Label(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, std::string_view text, int fontSize, eng::Color color,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
// A coloured button with its caption in a child "Text".
eng::Button& TextButton(eng::Transform& parent, std::string name, eng::Vec2 anchor,
                        eng::Vec2 position, eng::Vec2 size, std::string_view caption,
                        eng::Color color);

// Four bars round the widget the keyboard or the pad has focused, drawn above the canvas's other
// widgets and never in the pointer's way; hidden until a navigator places it.
eng::RectTransform& FocusHighlight(eng::Transform& canvas, eng::Color color);

}  // namespace content::ui
