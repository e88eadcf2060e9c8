#pragma once

#include <string_view>

namespace Vrek {
class RaceUI;
}

namespace content {

// Seconds the grid panel's start control waits before the countdown's numbers.
inline constexpr float kGridStartDelay = 2;

// The race HUD of a track scene: one canvas laid out for 1280 x 720 that scales to the window,
// every panel, text and image of the race HUD wired into its RaceUI, the grid panel with its
// start control, and the rear-view mirror at the top.
Vrek::RaceUI& BuildRaceHud();

// Gives each team asset's logo a badge in the team's colour when it has no picture of its own.
void PaintTeamLogos();

}  // namespace content
