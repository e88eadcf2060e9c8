#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/net/network_input.h"

namespace eng {

class NetworkedObject;
class SessionRunner;

// A component of a networked object that the session calls once per network tick
// (FixedUpdateNetwork) and once per rendered frame (Render), from its Start on, while it is
// enabled. Outside a running session, or on an object the session did not spawn, it is never
// called.
class NetworkedBehaviour : public Component {
public:
    // Declared here so that every behaviour has a start, after which the session calls it.
    void Start() override {}

    virtual void FixedUpdateNetwork() {}
    virtual void Render() {}

    // The spawned object this behaviour belongs to (on its entity or above); null outside a
    // session.
    NetworkedObject* NetObject() const;
    SessionRunner* Runner() const;
    bool HasInputAuthority() const;
    bool HasStateAuthority() const;
    // The tick's input of the object's input authority: given on the host and to the input
    // authority itself, when the tick carries one. False otherwise.
    bool GetInput(NetworkInput& out) const;
    // Seconds per network tick: the fixed step.
    float TickDeltaTime() const;

private:
    friend class NetworkedObject;

    struct Runtime {
        Handle<NetworkedObject> object;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
