#pragma once

namespace content {

// The main menu scene "MainMenu25": the showroom with the menu's screens over it. Reads the menu
// file once, so it is registered after the teams and tracks it lists.
void RegisterMainMenuScene();

}  // namespace content
