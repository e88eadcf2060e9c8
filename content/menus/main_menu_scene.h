#pragma once

namespace content {

// The main menu scene "MainMenu25": the showroom the menus are built in.
void RegisterMainMenuScene();

}  // namespace content
