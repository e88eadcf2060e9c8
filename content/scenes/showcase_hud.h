#pragma once

#include <string>

#include "engine/math/color.h"

namespace content {

struct HudTeam {
    std::string name;
    eng::Color colour;
};

// A race HUD over the view: position, lap, the two teams' points and the speed, on a canvas laid
// out for 1280 x 720 that scales with the window.
void BuildShowcaseHud(const HudTeam& home, const HudTeam& away);

}  // namespace content
