#pragma once

namespace content {

inline constexpr const char* kBootSceneName = "Boot";

// Build index 0, where the game starts: the storage permission gate with its two panels, and
// the device set-up (the native screen size recorded before anything changes the resolution,
// leftover race options deleted, the screen kept awake, 60 frames per second).
void RegisterBootScene();

}  // namespace content
