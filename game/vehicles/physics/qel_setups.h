#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Dravo {

class VehicleController;

// On the templates of the cars the player drives: applies the stored set-up and the steering
// assist option to the car before its first frame.
class QelSetups final : public eng::Component {
public:
    eng::Handle<VehicleController> m_target;
    // Derby model flags, set per template; the last one set decides the derby car type.
    bool isIntegra = false;
    bool isHQ = false;
    bool isRR = false;
    bool isHearse = false;
    bool isVolvo = false;
    int derbyVehicleType = 0;

    void Start() override;
    // Sets derbyVehicleType from the model flags; with none set it keeps its value.
    void CheckDerbyVehicle();

private:
    void ApplySteeringAssist(VehicleController& car) const;
    void ApplySuperstockSetup(VehicleController& car) const;
    void ApplyDerbySetup(VehicleController& car) const;
};

}  // namespace Dravo
