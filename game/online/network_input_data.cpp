/*
 * Converts the input record to and from its network bytes and judges records received. Encode and
 * Check share the field order in Fields, and Decode must read in that same order.
 */
#include "game/online/network_input_data.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/net/wire.h"

namespace {

std::array<float, 4> Fields(const NetworkInputData& d) {
    return {d.accel, d.brake, d.throttlebrake, d.steer};
}

}  // namespace

eng::NetworkInput NetworkInputData::Encode() const {
    eng::NetworkInput input;
    size_t at = 0;
    for (const float f : Fields(*this)) {
        const auto bits = std::bit_cast<uint32_t>(f);
        // The lowest byte goes first whatever the machine's own order: 1.0f has the bits
        // 0x3F800000 and is written as 00 00 80 3F.
        for (int shift = 0; shift < 32; shift += 8)
            input.bytes[at++] = static_cast<uint8_t>(bits >> shift);
    }
    return input;
}

NetworkInputData NetworkInputData::Decode(const eng::NetworkInput& input) {
    eng::net::ByteReader in(input.bytes);
    NetworkInputData d;
    d.accel = in.F32();
    d.brake = in.F32();
    d.throttlebrake = in.F32();
    d.steer = in.F32();
    return d;
}

eng::net::DropReason NetworkInputData::Check(const eng::NetworkInput& input) {
    const NetworkInputData d = Decode(input);
    const auto fields = Fields(d);
    // Tested before the ranges, so that NaN or infinity is reported as Float and not as Range.
    if (!std::all_of(fields.begin(), fields.end(), [](float f) { return std::isfinite(f); }))
        return eng::net::DropReason::Float;
    const bool axesInRange = std::abs(d.throttlebrake) <= 1 && std::abs(d.steer) <= 1;
    if (!axesInRange || d.accel != 0 || d.brake != 0) return eng::net::DropReason::Range;
    return eng::net::DropReason::None;
}

float NetworkInputData::Axis(float value) {
    // Infinity becomes 0 too, not the nearest limit. NaN needs the test because clamp would pass
    // it through.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
