#pragma once

#include <string>

#include "engine/core/component.h"

namespace Vrek {

// Reads the menus' hand-off from the preferences store into the scene's race manager.
class DataLoader : public eng::Component {
public:
    // Where the player's car templates are registered.
    std::string ResourceFolder = "PlayerVehicles/";

    void LoadRacePreferences() const;
};

}  // namespace Vrek
