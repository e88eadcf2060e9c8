#pragma once

namespace content {

// The winners' ceremony "WinnersCircle": a stage with four spots on the infield, the grandstand of
// each of the ten venues (one shown, by the championship won), every team's cars ready for the
// podium, fireworks, a camera gliding down to the stage and the way back to the menu.
void RegisterWinnersCircleScene();

}  // namespace content
