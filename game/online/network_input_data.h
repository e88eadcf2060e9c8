#pragma once

#include "engine/net/drop_reason.h"
#include "engine/net/network_input.h"

// The online mode's input record of one player for one network tick: four IEEE-754 single
// floats, little-endian, in this order (16 bytes as sent).
struct NetworkInputData {
    float accel = 0;          // separate accelerator: always 0 as sent
    float brake = 0;          // separate brake: always 0 as sent
    float throttlebrake = 0;  // combined throttle (+) and brake or reverse (-), -1..1
    float steer = 0;          // left negative, -1..1

    eng::NetworkInput Encode() const;
    static NetworkInputData Decode(const eng::NetworkInput& input);
    // Why a record that came over the network is not one a player sends (a number that is not
    // finite, an axis beyond -1..1, a separate pedal that is not 0); None when it is one.
    static eng::net::DropReason Check(const eng::NetworkInput& input);

    // An axis as the record carries it: within -1..1, and 0 when it is not a number.
    static float Axis(float value);
};
