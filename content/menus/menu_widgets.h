#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"

namespace eng {
class Button;
class Canvas;
class Image;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace eng

// The main menu's widgets, on a canvas laid out for 1280 x 720 (positions and sizes in its units).
namespace Vrek {
class CoinFlip;
}

namespace content::menu {

using Action = std::function<void()>;

inline constexpr eng::Vec2 kCentre{0.5f, 0.5f};
inline constexpr eng::Vec2 kBottom{0.5f, 0};
inline constexpr eng::Vec2 kTop{0.5f, 1};
inline constexpr eng::Vec2 kTopLeft{0, 1};

// A screen's container over the whole canvas; holds no graphic of its own, so the showroom shows.
eng::Transform& Screen(eng::Transform& canvas, std::string name);
// A dark card to group widgets on.
eng::Transform& Card(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                     eng::Vec2 size);
// The screen's heading at the top of the canvas.
eng::Text& Heading(eng::Transform& screen, std::string_view text);
eng::Text& Caption(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   eng::Vec2 size, std::string_view text, int fontSize = 20);

// A button with its caption; the one that moves the player on is drawn in the accent colour.
eng::Button& Button(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size, std::string_view caption, Action action, bool primary = false);
// "<" or ">" beside what it steps through.
eng::Button& Arrow(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                   bool next, Action action);
// An on/off box with a tick while on, and its caption to the right.
eng::Toggle& Switch(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                    std::string_view caption, std::function<void(bool)> changed);
// One of a group of choices: a button-like box lit while chosen.
eng::Toggle& Choice(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size, std::string_view caption, eng::ToggleGroup& group,
                    std::function<void(bool)> changed);
// A bar from 0 to 1 with its fill and handle.
eng::Slider& Bar(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                 eng::Vec2 size);
// A small picture: a setting's tick or cross, a lock, a logo.
eng::Image& Picture(eng::Transform& parent, std::string name, eng::Vec2 anchor, eng::Vec2 position,
                    eng::Vec2 size);

// The coin toss's screen "CoinFlipPanel" under `canvas`: the call, HEADS and TAILS, the coin's
// result and START RACE, wired to `coin` and to the three actions.
eng::Transform& CoinTossScreen(eng::Transform& canvas, Vrek::CoinFlip& coin, Action heads,
                               Action tails, Action start);

// The keyboard and pad driving the canvas's widgets, with its focus highlight; Escape or B run
// `onCancel` (nothing when empty).
void AddNavigator(eng::Canvas& canvas, Action onCancel = {});

}  // namespace content::menu
