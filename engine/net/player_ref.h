#pragma once

#include <cstdint>

namespace eng {

// A player of an online session: the host is player 0, and every client that joins gets the next
// number. None is -1.
struct PlayerRef {
    int32_t id = -1;

    static constexpr PlayerRef None() { return {}; }
    constexpr bool IsValid() const { return id >= 0; }
    constexpr auto operator<=>(const PlayerRef&) const = default;
};

// How a peer takes part in a session.
enum class GameMode { Host, Client };

}  // namespace eng
