#pragma once

namespace eng {
class Transform;
}

namespace Vrek {
class RaceUI;
}

namespace content {

// The end of a race on the HUD's canvas: the race-complete panel with the winning team, the
// results table, the post-race choice between watching and working out the finish, and the
// continue, restart and exit controls; the exit and retire prompts, reached from the pause menu;
// the close control of the no-restarts notice.
void BuildRaceEndPanels(eng::Transform& canvas, Vrek::RaceUI& ui);

}  // namespace content
