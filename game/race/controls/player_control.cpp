/*
 * Connects the player's car to the on-screen controls at start and passes respawn requests to the
 * race manager. Both methods act on the root of the hierarchy, so the component may sit on a child
 * of the car.
 */
#include "game/race/controls/player_control.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "game/race/controls/mobile_control_manager.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"

namespace Vrek {

void PlayerControl::Start() {
    if (!GetTransform().Root().GetEntity().CompareTag(kPlayerTag)) return;
    if (MobileControlManager* manager = MobileControlManager::instance.Get())
        manager->UpdateControls(*this);
}

void PlayerControl::Respawn() {
    RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    eng::Transform& car = GetTransform().Root();
    // A car without Statistics is still respawned, with a null node.
    const Statistics* stats = car.GetEntity().GetComponent<Statistics>();
    race->RespawnRacer(car, stats != nullptr ? stats->lastPassedNode.Get() : nullptr,
                       Statistics::kStrandedSeconds);
}

}  // namespace Vrek
