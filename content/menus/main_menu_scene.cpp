/*
 * Loads the menu data once, at registration, and moves it into the builder given to the scene
 * manager, so each build of the scene uses the same data. The builder adds the menu component
 * first, because the showroom, canvas and overlays are all built around a reference to it.
 */
#include "content/menus/main_menu_scene.h"

#include "content/menus/menu_canvas.h"
#include "content/menus/menu_data.h"
#include "content/menus/menu_overlays.h"
#include "content/menus/showroom.h"
#include "content/race/race_hud.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/menus/main_menu.h"
#include "game/shell/zekro_game_services.h"

namespace content {

namespace {

constexpr const char* kSceneName = "MainMenu25";

void BuildMainMenu(const MenuData& data) {
    // Before the menu, so the menu finds it when they both start.
    eng::Entity::Create("GameServices").AddComponent<Zekro_GameServices>();
    PaintTeamLogos();
    auto& menu = eng::Entity::Create("MainMenu").AddComponent<Vrek::MainMenu>();
    BuildShowroom(menu, data);
    BuildMenuCanvas(menu);
    BuildMenuOverlays(menu);
}

}  // namespace

void RegisterMainMenuScene() {
    std::optional<MenuData> data = LoadMenuData();
    if (!data) {
        eng::Log::Warning("The main menu has nothing to offer without its menu file");
        // Puts an empty MenuData in place, so the scene is still registered and the dereference
        // below has a value.
        data.emplace();
    }
    eng::SceneManager::Register(kSceneName, -1,
                                [menu = std::move(*data)](eng::Scene&) { BuildMainMenu(menu); });
}

}  // namespace content
