/*
 * Looks the input component up afresh each tick before applying the decoded record, so the lookup
 * in Awake mainly serves to report a missing component early.
 */
#include "game/online/player.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/online/network_input_data.h"
#include "game/online/vehicle_network_input.h"

void Player::Awake() {
    vehicle_network_input = GetComponent<VehicleNetworkInput>();
    if (!vehicle_network_input) eng::Log::Error("ERROR FINDING VEHICLE NETWORK INPUT");
}

void Player::FixedUpdateNetwork() {
    vehicle_network_input = GetComponent<VehicleNetworkInput>();
    eng::NetworkInput input;
    VehicleNetworkInput* vehicle = vehicle_network_input.Get();
    // A tick without a record writes nothing, so the car keeps its last inputs.
    if (vehicle == nullptr || !GetInput(input)) return;
    const NetworkInputData data = NetworkInputData::Decode(input);
    vehicle->VehicleInput(data.throttlebrake, data.brake, data.steer);
}
