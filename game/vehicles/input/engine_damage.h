#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Dravo {

class VehicleStandardInput;

// Sets the player's engine damage thresholds from the "EngineDamage" option.
class EngineDamage : public eng::Component {
public:
    int badEngineDamageLevel = 10;
    int extremeEngineDamageLevel = 15;
    eng::Handle<VehicleStandardInput> target;
    int engDamage = 0;

    void Start() override;
};

}  // namespace Dravo
