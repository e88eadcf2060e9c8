#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Where sessions listen and connect, for the whole run: the game's command line sets it. A host
// listens on `bind` (loopback unless told otherwise), a client connects to `connect`.
struct SessionAddress {
    static constexpr uint16_t kDefaultPort = 27777;

    std::string bind = "127.0.0.1";
    std::string connect = "127.0.0.1";
    uint16_t port = kDefaultPort;  // 0: the host takes a free port (and says which)

    static SessionAddress& Default();
};

}  // namespace eng
