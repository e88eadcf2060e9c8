#include "game/online/player_spawner.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/net/session_runner.h"

void PlayerSpawner::PlayerJoined(eng::SessionRunner& runner, eng::PlayerRef player) {
    if (player != runner.LocalPlayer()) return;
    // The host spawns every car; a client's spawn would exist on that client alone.
    if (!runner.IsServer()) {
        eng::Log::Warning("PlayerSpawner: a client does not spawn; the host places every car");
        return;
    }
    const eng::Entity* prefab = PlayerPrefab.Get();
    if (prefab == nullptr) {
        eng::Log::Error("PlayerSpawner has no car to spawn");
        return;
    }
    runner.Spawn(*prefab, {0, 2, 0}, eng::Quat::Identity(), player);
}
