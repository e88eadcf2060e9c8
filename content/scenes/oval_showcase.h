#pragma once

#include <string_view>

namespace content {

// The oval track with the first two superstock teams' cars on its grid, a view from behind the
// grid, the day's light and a race HUD: what the screenshot and the renderer benchmark draw.
inline constexpr std::string_view kShowcaseScene = "OvalShowcase";

// Needs the race content (the teams and their cars) registered first.
void RegisterShowcaseScene();

}  // namespace content
