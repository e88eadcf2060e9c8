/*
 * Forwards the button press to the shared game services call.
 */
#include "game/shell/menu_game_services.h"

#include "game/shell/zekro_game_services.h"

void MenuGameServices::ShowAchievements() {
    Zekro_GameServices::ShowAchievements();
}
