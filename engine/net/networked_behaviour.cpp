/*
 * Answers a behaviour's questions about its session by way of its networked object and that
 * object's runner. NetObject is the one gate: it gives null until Attach has set the handle and
 * once the runner is gone, so the other queries fall back to null or false.
 */
#include "engine/net/networked_behaviour.h"

#include "engine/core/time.h"
#include "engine/net/networked_object.h"
#include "engine/net/session_runner.h"

namespace eng {

NetworkedObject* NetworkedBehaviour::NetObject() const {
    NetworkedObject* object = runtime_.object.Get();
    return object != nullptr && object->Runner() != nullptr ? object : nullptr;
}

SessionRunner* NetworkedBehaviour::Runner() const {
    const NetworkedObject* object = NetObject();
    return object != nullptr ? object->Runner() : nullptr;
}

bool NetworkedBehaviour::HasInputAuthority() const {
    const NetworkedObject* object = NetObject();
    return object != nullptr && object->HasInputAuthority();
}

bool NetworkedBehaviour::HasStateAuthority() const {
    const NetworkedObject* object = NetObject();
    return object != nullptr && object->HasStateAuthority();
}

bool NetworkedBehaviour::GetInput(NetworkInput& out) const {
    const NetworkedObject* object = NetObject();
    if (object == nullptr) return false;
    const SessionRunner* runner = object->Runner();
    if (!runner->IsServer() && !object->HasInputAuthority()) return false;
    // The runner is not null here, as NetObject has checked it. A null input means no player
    // drives the object, or this tick has no input for that player; `out` then keeps its old
    // value.
    const NetworkInput* input = runner->InputOf(object->InputAuthority());
    if (input == nullptr) return false;
    out = *input;
    return true;
}

float NetworkedBehaviour::TickDeltaTime() const {
    return Time::FixedDeltaTime();
}

}  // namespace eng
