#pragma once

namespace Vrek {
class MainMenu;
}

namespace content {

// The main menu's overlays on a canvas of their own above its screens: the purchase prompt (its
// title, text, accept and cancel) and the championship winnings (the credits, the championship
// they unlock and the button that collects them). Each covers the screens with a backdrop, so
// nothing under it takes a click or the keyboard's focus while it is open; Escape or B on the
// prompt cancels it. Both start hidden.
void BuildMenuOverlays(Vrek::MainMenu& menu);

}  // namespace content
