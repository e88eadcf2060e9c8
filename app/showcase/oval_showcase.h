#pragma once

#include <string_view>

namespace app {

// The oval track with eight cars on the grid in the two teams' colours, a chase view from behind
// the grid, the sun, and a race HUD: what the window shows until the game's own scenes load a
// race, and what the screenshot and the renderer benchmark draw.
inline constexpr std::string_view kShowcaseScene = "OvalShowcase";

void RegisterShowcaseScene();

}  // namespace app
