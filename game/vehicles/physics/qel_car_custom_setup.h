#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "game/vehicles/physics/setup_sliders.h"
#include "game/vehicles/physics/setup_values.h"

namespace Dravo {

class VehicleController;

// The in-race set-up panel: shows the player car's set-up, loads presets into the sliders and
// saves them to the live car and the stored set-up of its class (superstock, or its derby type).
class QelCarCustomSetup final : public eng::Component, public SetupSliders {
public:
    eng::Handle<VehicleController> m_target;
    eng::Handle<eng::Entity> playerVehicle;
    int derbyVehicleType = 0;

    void Start() override;

    void LoadSetup();
    void SaveSetup();
    // The car template's own values.
    void LoadDefaultSetup();

private:
    // Finds the car tagged "Player" and its VehicleController; false (logged) when there is none.
    bool FindPlayerCar();
    std::optional<int> SetupClass() const;
};

}  // namespace Dravo
