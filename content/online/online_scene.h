#pragma once

#include <string_view>

namespace content {

// The online prototype's scene: no menu leads here (the command line's --online does).
inline constexpr std::string_view kOnlineScene = "Online";
inline constexpr int kOnlineSceneIndex = 2;

// The oval with eight spawn points on its grid, the spawner with the networked car and its Host
// and Join buttons, the online manager with the start lights, and a main camera behind the grid.
// Needs the race content (the physics layers) registered first.
void RegisterOnlineScene();

}  // namespace content
