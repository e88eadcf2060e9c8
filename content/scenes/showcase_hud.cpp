/*
 * Lays out a race HUD whose texts are fixed when it is built; nothing here updates them
 * afterwards. Place pins a rectangle to a point of its parent, Label and Readout build on it, and
 * BuildShowcaseHud arranges the results around the edges of one canvas. Positions and sizes are in
 * units of the 1280 x 720 reference layout.
 */
#include "content/scenes/showcase_hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/render/text_anchor.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content {

namespace {

using eng::Vec2;

constexpr eng::Color kPanel{0.05f, 0.07f, 0.10f, 0.72f};
constexpr eng::Color kCaption{0.72f, 0.76f, 0.82f, 1};

// The same point serves as both anchors and as the pivot, so a position is the offset of the
// matching corner. Anchor {1, 1} with {-24, -24} puts the top right corner 24 units in from the
// parent's top right.
eng::Entity& Place(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position,
                   Vec2 size) {
    eng::Entity& e = eng::Entity::Create(std::move(name), parent);
    e.AddComponent<eng::RectTransform>().Set(anchor, anchor, anchor, position, size);
    return e;
}

void Label(eng::Transform& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
           std::string_view text, int fontSize, eng::Color color, eng::TextAnchor alignment) {
    auto& t = Place(parent, std::move(name), anchor, position, size).AddComponent<eng::Text>(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(alignment);
}

// A dark panel with a small caption over a big value.
void Readout(eng::Transform& canvas, std::string name, Vec2 anchor, Vec2 position,
             std::string_view caption, std::string_view value) {
    eng::Entity& panel = Place(canvas, name, anchor, position, {170, 86});
    panel.AddComponent<eng::Image>().SetColor(kPanel);
    // The caption hangs from the top edge and the value stands on the bottom edge. Their boxes
    // overlap by 2 units in the 86 high panel (22 + 8 and 50 + 8), but the opposite alignments
    // keep the texts apart.
    Label(panel.GetTransform(), name + "Caption", {0, 1}, {14, -8}, {150, 22}, caption, 16,
          kCaption, eng::TextAnchor::UpperLeft);
    Label(panel.GetTransform(), name + "Value", {0, 0}, {14, 8}, {150, 50}, value, 40,
          eng::Color::White(), eng::TextAnchor::LowerLeft);
}

// "<b><color=#rrggbb>NAME</color></b>" in the team's colour, lifted so it reads on the panel.
std::string TeamLabel(const HudTeam& team) {
    // A quarter of the way to white: a channel at 0.2 becomes 0.4, while one already at 1 stays
    // there.
    const eng::Rgba8 c = eng::Color::Lerp(team.colour, eng::Color::White(), 0.25f).ToRGBA8();
    std::string name = team.name;
    // The character is taken as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::ranges::transform(name, name.begin(), [](unsigned char ch) { return std::toupper(ch); });
    // Two padded digits per channel keep the tag at six: a channel of 5 must be written 05.
    return fmt::format("<b><color=#{:02x}{:02x}{:02x}>{}</color></b>", c.r, c.g, c.b, name);
}

}  // namespace

void BuildShowcaseHud(const HudTeam& home, const HudTeam& away) {
    eng::Entity& root = eng::Entity::Create("RaceHUD");
    root.AddComponent<eng::Canvas>().SetScaleWithScreenSize({1280, 720}, 0.5f);
    eng::Transform& canvas = root.GetTransform();
    Readout(canvas, "Position", {0, 1}, {24, -24}, "POSITION", "1<size=24>/8</size>");
    // The offset 206 is the first panel's 24 plus its width of 170 and a gap of 12.
    Readout(canvas, "Lap", {0, 1}, {206, -24}, "LAP", "1<size=24>/12</size>");
    Readout(canvas, "Speed", {1, 0}, {-24, 24}, "MPH", "0");

    eng::Entity& teams = Place(canvas, "Teams", {1, 1}, {-24, -24}, {400, 48});
    teams.AddComponent<eng::Image>().SetColor(kPanel);
    Label(teams.GetTransform(), "TeamPoints", {0.5f, 0.5f}, {0, 0}, {390, 40},
          fmt::format("{}  0 : 0  {}", TeamLabel(home), TeamLabel(away)), 24, eng::Color::White(),
          eng::TextAnchor::MiddleCenter);

    Label(canvas, "GridMessage", {0.5f, 1}, {0, -36}, {600, 50}, "<b>GRID FORMING</b>", 30,
          {1, 0.86f, 0.3f, 1}, eng::TextAnchor::MiddleCenter);
}

}  // namespace content
