/*
 * Ties a spawned object to its runner and works out this peer's authority from the runner's
 * current state.
 */
#include "engine/net/networked_object.h"

#include "engine/core/entity.h"
#include "engine/net/networked_behaviour.h"
#include "engine/net/session_runner.h"

namespace eng {

void NetworkedObject::Attach(uint32_t id, PlayerRef inputAuthority, SessionRunner& runner) {
    runtime_.id = id;
    runtime_.inputAuthority = inputAuthority;
    runtime_.runner = &runner;
    // The list is rebuilt here and nowhere else, so the runner does not call a behaviour added to
    // the entity later.
    runtime_.behaviours.clear();
    for (NetworkedBehaviour* b : GetEntity().GetComponentsInChildren<NetworkedBehaviour>(true)) {
        b->runtime_.object = this;
        runtime_.behaviours.emplace_back(b);
    }
}

SessionRunner* NetworkedObject::Runner() const {
    return runtime_.runner.Get();
}

bool NetworkedObject::HasInputAuthority() const {
    const SessionRunner* runner = Runner();
    // Two None references compare equal, so without the validity check an object that nobody
    // drives would belong to a peer with no player number.
    return runner != nullptr && runtime_.inputAuthority.IsValid() &&
           runner->LocalPlayer() == runtime_.inputAuthority;
}

bool NetworkedObject::HasStateAuthority() const {
    const SessionRunner* runner = Runner();
    return runner != nullptr && runner->IsServer();
}

}  // namespace eng
