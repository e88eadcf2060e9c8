#pragma once

namespace eng {
class Transform;
}

namespace Vrek {
class RaceUI;
}

namespace content {

// The race-complete panel's pages in a single-driver championship round, under `complete`: the
// round's result, the standings with the round and each driver's starting slots, and the rewards
// page after the final round, stepped through by the post-race panel's controls (continue,
// replay, restart and exit). The pages' tables are the HUD's championship result tables, with a row
// for each of the `field` cars.
void BuildChampionshipCompletePanel(eng::Transform& complete, Vrek::RaceUI& ui, int field);

}  // namespace content
