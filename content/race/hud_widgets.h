#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// The building blocks of the race HUD's canvas: anchored boxes, labels, overlays and buttons in
// one look.
namespace content::hud {

inline constexpr eng::Color kPanel{0.04f, 0.06f, 0.09f, 0.78f};
inline constexpr eng::Color kCaption{0.70f, 0.75f, 0.82f, 1};
inline constexpr eng::Color kAccent{1, 0.82f, 0.25f, 1};

// A widget under `parent`, placed by one anchor point (anchor = pivot) and an offset.
eng::Entity& Place(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   eng::Vec2 size);
eng::Entity& Stretched(eng::Transform& parent, std::string name);
eng::Image& Box(eng::Entity& e, eng::Color colour);
eng::Text& Label(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size, int fontSize, eng::TextAnchor alignment,
                 eng::Color colour = eng::Color::White(), std::string_view text = "");
// A centred dark panel with a title, inactive until the HUD shows it.
eng::Entity& Overlay(eng::Transform& canvas, std::string name, std::string_view title,
                     eng::Color titleColour = kAccent, eng::Vec2 size = {700, 340});
// A 200 x 60 button on the bottom edge of `panel`, `x` from its centre and `y` up.
eng::Button& PanelButton(eng::Transform& panel, std::string name, std::string_view text, float x,
                         eng::Text*& label, float y = 40);
// The same with a click that runs `onClick`.
eng::Button& PanelButton(eng::Transform& panel, std::string name, std::string_view text, float x,
                         float y, std::function<void()> onClick);

}  // namespace content::hud
