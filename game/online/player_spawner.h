#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/net/session_callbacks.h"

namespace eng {
class Entity;
}

// A simpler spawner a scene may hold instead of BasicSpawner: registered with a running session,
// it spawns the local player's car at (0, 2, 0) when that player joins. Only the host spawns.
class PlayerSpawner : public eng::Component, public eng::SessionCallbacks {
public:
    eng::Handle<eng::Entity> PlayerPrefab;

    void PlayerJoined(eng::SessionRunner& runner, eng::PlayerRef player);
    void OnPlayerJoined(eng::SessionRunner& runner, eng::PlayerRef player) override {
        PlayerJoined(runner, player);
    }
};
