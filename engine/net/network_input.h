#pragma once

#include <array>
#include <cstdint>

namespace eng {

// One player's input for one network tick, as sent: a fixed 16-byte record whose layout belongs to
// the game (it encodes and checks it; the session only carries it).
struct NetworkInput {
    static constexpr size_t kBytes = 16;

    std::array<uint8_t, kBytes> bytes{};
};

}  // namespace eng
