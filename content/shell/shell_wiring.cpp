#include "content/shell/shell_wiring.h"

#include "engine/core/entity.h"
#include "game/championships/quick_race_manager.h"
#include "game/menus/main_menu.h"
#include "game/shell/shell_hooks.h"

namespace content {

void ConnectShell() {
    Vrek::ShellHooks::SetDiscardQuickRace([] {
        if (Vrek::QuickRaceManager* context = Vrek::QuickRaceManager::Current())
            eng::Destroy(context->GetEntity());
        // Empty from now on, though the race runs on for the rest of the frame.
        Vrek::QuickRaceManager::instance.Reset();
    });
    Vrek::ShellHooks::SetReloadAfterRestore([] {
        Vrek::MainMenu* menu = Vrek::MainMenu::instance.Get();
        if (menu == nullptr) return false;
        menu->ReloadAfterRestore();
        return true;
    });
}

}  // namespace content
