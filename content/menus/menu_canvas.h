#pragma once

namespace Vrek {
class MainMenu;
}

namespace content {

// The main menu's screens over the showroom, in the scene being built: every panel of the screen
// machine with its buttons, arrows, toggles and sliders bound to `menu`, the shared credits, price
// and lock widgets, the back button, and the keyboard and pad navigation. Readable at 1280 x 720
// and scaled with the window.
void BuildMenuCanvas(Vrek::MainMenu& menu);

}  // namespace content
