#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Entity;
}

// Gives a race scene the template of a loose wheel, which a car's damage throws off.
class OmbrelGamesPrefabManager : public eng::Component {
public:
    static eng::Handle<OmbrelGamesPrefabManager> instance;

    eng::Handle<eng::Entity> wheelPrefab;

    void Awake() override { instance = this; }
};
