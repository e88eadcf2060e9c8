#pragma once

namespace content {

// Reads the kit file, registers the garage's cars and its pictures, and registers the scene
// "KitMenu": the garage with its turntable and orbit camera, and the kit menu's screens. After
// the race scenes, whose names the file's tracks and events must match.
void RegisterKitMenuScene();

}  // namespace content
