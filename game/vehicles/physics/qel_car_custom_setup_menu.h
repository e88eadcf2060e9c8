#pragma once

#include "engine/core/component.h"
#include "game/vehicles/physics/setup_sliders.h"
#include "game/vehicles/physics/setup_values.h"

namespace Dravo {

// The menu's set-up panel: superstock values only, stored for the next race.
class QelCarCustomSetupMenu final : public eng::Component, public SetupSliders {
public:
    void Start() override;

    // The stored superstock set-up, whether or not it is in force.
    void LoadSetup();
    void SaveSetup();
    void LoadDefaultSetup() { SetSliders(SetupValues::MenuDefault()); }
};

}  // namespace Dravo
