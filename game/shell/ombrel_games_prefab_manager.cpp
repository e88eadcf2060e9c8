/*
 * Defines the shared handle that Awake points at the newest manager.
 */
#include "game/shell/ombrel_games_prefab_manager.h"

eng::Handle<OmbrelGamesPrefabManager> OmbrelGamesPrefabManager::instance;
