#pragma once

#include <optional>
#include <string_view>

#include "engine/net/messages.h"
#include "engine/net/network_input.h"
#include "engine/net/player_ref.h"

namespace eng {

class SessionRunner;

// What a session tells the game. A component implements this and is registered with the runner
// (SessionRunner::AddCallbacks); every callback is optional.
class SessionCallbacks {
public:
    // A player joined: on the host every player, itself (player 0) first; on a client, itself
    // once the host has let it in.
    virtual void OnPlayerJoined(SessionRunner&, PlayerRef) {}
    virtual void OnPlayerLeft(SessionRunner&, PlayerRef) {}
    // Every tick on a peer that provides input: the game writes the local player's record.
    virtual void OnInput(SessionRunner&, NetworkInput&) {}
    // The host, before a player joins: a refusal keeps the player out.
    virtual std::optional<net::RefusalReason> OnConnectRequest(SessionRunner&) { return {}; }
    // The session ended without this peer asking for it (the connection was lost or refused, the
    // host left, a start failed): why, in a few words.
    virtual void OnShutdown(SessionRunner&, std::string_view) {}

protected:
    ~SessionCallbacks() = default;
};

}  // namespace eng
