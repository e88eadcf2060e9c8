#include "content/scenes/game_scenes.h"

#include "content/championships/hub_scene.h"
#include "content/championships/winners_circle_scene.h"
#include "content/menus/kit/kit_menu_scene.h"
#include "content/menus/main_menu_scene.h"
#include "content/online/online_scene.h"
#include "content/race/track_scenes.h"
#include "content/scenes/damage_showcase.h"
#include "content/scenes/oval_showcase.h"
#include "content/shell/boot_scene.h"
#include "content/shell/logo_scene.h"
#include "content/shell/shell_wiring.h"
#include "engine/core/scene.h"

namespace content {

void RegisterGameScenes() {
    RegisterBootScene();
    RegisterLogoScene();
    RegisterRaceContent();
    // The menu lists the teams and tracks, so it comes after them.
    RegisterMainMenuScene();
    RegisterHubScene();
    RegisterWinnersCircleScene();
    // The kit garage's tracks and events name race scenes.
    RegisterKitMenuScene();
    RegisterShowcaseScene();
    RegisterDamageShowcaseScene();
    RegisterOnlineScene();
    ConnectShell();
}

}  // namespace content
