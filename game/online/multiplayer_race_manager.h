#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

// A simpler online manager a scene may hold instead of OnlineGameManager: it lists its spawn
// points, and nothing reads them.
class MultiplayerRaceManager : public eng::Component {
public:
    std::vector<eng::Handle<eng::Transform>> spawnpoints;
    eng::Handle<eng::Transform> spawnpointContainer;

    void Awake() override;
};
