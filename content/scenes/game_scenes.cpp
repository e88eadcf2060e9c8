#include "content/scenes/game_scenes.h"

#include "content/race/track_scenes.h"
#include "content/scenes/oval_showcase.h"
#include "content/shell/shell_wiring.h"
#include "engine/core/scene.h"

namespace content {

void RegisterGameScenes() {
    // The boot scene holds the permission gate once the shell exists; until then it is empty.
    eng::SceneManager::Register("Boot", 0, [](eng::Scene&) {});
    RegisterRaceContent();
    RegisterShowcaseScene();
    ConnectShell();
}

}  // namespace content
