#pragma once

namespace content {

inline constexpr const char* kLogoSceneName = "LogoScreen";
inline constexpr const char* kMenuSceneName = "MainMenu25";

// Build index 1: the splash with the game's logo, and the objects that live from here to the end
// of the run: the scene loader with its loading panel, the sound manager, the cloud backup, the
// native screen size holder's render resolution, and the platform's dialogs.
void RegisterLogoScene();

}  // namespace content
