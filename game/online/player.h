#pragma once

#include "engine/core/handle.h"
#include "engine/net/networked_behaviour.h"

namespace Dravo {
class VehicleController;
}
class VehicleNetworkInput;

// A networked car's driver: every network tick that carries an input record for the car (on the
// host, and on the peer whose player drives it), the record goes to the car's VehicleNetworkInput.
class Player : public eng::NetworkedBehaviour {
public:
    eng::Handle<Dravo::VehicleController> car_controller;
    eng::Handle<VehicleNetworkInput> vehicle_network_input;

    void Awake() override;
    void FixedUpdateNetwork() override;

    // Race events; nothing online calls them.
    virtual void OnRaceStart() {}
    virtual void OnLapCompleted(int /*lap*/, bool /*isFinish*/) {}
};
