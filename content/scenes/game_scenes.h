#pragma once

namespace content {

// Registers every scene of the game with the engine, by name and build index.
void RegisterGameScenes();

}  // namespace content
