#pragma once

namespace app {

// A race HUD over the view: position, lap, the two teams' points and the speed, on a canvas laid
// out for 1280 x 720 that scales with the window.
void BuildShowcaseHud();

}  // namespace app
