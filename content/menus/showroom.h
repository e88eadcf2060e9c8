#pragma once

namespace Vrek {
class MainMenu;
}

namespace content {

struct MenuData;

// The main menu's 3-D showroom, in the scene being built: a dark hall with the team's four cars on
// their turntables, the two rows of the team line-up, a table with a model of each track, the coin
// on its rug, the workshop of the options, the trophy cabinet and a camera marker for every
// screen. Gives `menu` its camera, markers, stands, the showroom cars of every team, the lists of
// teams and tracks, and the coin.
void BuildShowroom(Vrek::MainMenu& menu, const MenuData& data);

}  // namespace content
