#pragma once

namespace Vrek {
class TeamsChampionshipsUI;
}

namespace content::hub {

// The hub's screens over the room, bound to `hub`: the group tables and pairings, the bracket,
// the coin toss, the round's buttons, the loading and saving panels, the panels that end or move
// on the championship (each covering the screens, with its own way on) and the screen fade.
// Readable at 1280 x 720; the mouse, a finger, the keyboard and a pad.
void BuildHubCanvas(Vrek::TeamsChampionshipsUI& hub);

}  // namespace content::hub
