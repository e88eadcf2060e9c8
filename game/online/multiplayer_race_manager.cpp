/*
 * Fills the spawn point list from the container's transforms on waking.
 */
#include "game/online/multiplayer_race_manager.h"

#include "game/race/transforms_below.h"

void MultiplayerRaceManager::Awake() {
    spawnpoints = Vrek::TransformsBelow(spawnpointContainer);
}
