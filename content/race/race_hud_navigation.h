#pragma once

namespace eng {
class Canvas;
}

namespace Vrek {
class RaceUI;
}

namespace content {

// The keyboard and the pad on the race's screens: the grid's start, the pause menu, the prompts
// and the results' buttons are pressed as in the menus (arrows or d-pad to choose, Return, Space or
// A to press). Only those panels: while racing the same keys drive the car.
void AddPanelNavigation(eng::Canvas& canvas, const Vrek::RaceUI& ui);

}  // namespace content
