#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/net/player_ref.h"

namespace eng {

class NetworkedBehaviour;
class SessionRunner;

// An object of an online session, spawned by the host on every peer: its id, the player whose
// input drives it (its input authority), and the runner it belongs to. The runner adds it to a
// spawned copy that lacks one.
class NetworkedObject : public Component {
public:
    uint32_t Id() const { return runtime_.id; }
    PlayerRef InputAuthority() const { return runtime_.inputAuthority; }
    SessionRunner* Runner() const;
    // The local player drives it.
    bool HasInputAuthority() const;
    // This peer simulates it: the host.
    bool HasStateAuthority() const;
    // The networked behaviours on it and below it, as found when it was spawned.
    const std::vector<Handle<NetworkedBehaviour>>& Behaviours() const {
        return runtime_.behaviours;
    }

private:
    friend class SessionRunner;
    void Attach(uint32_t id, PlayerRef inputAuthority, SessionRunner& runner);

    struct Runtime {
        uint32_t id = 0;
        PlayerRef inputAuthority;
        Handle<SessionRunner> runner;
        std::vector<Handle<NetworkedBehaviour>> behaviours;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
