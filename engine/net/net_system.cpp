/*
 * Counts a frame's fixed steps and hands the total to each live runner as its number of network
 * ticks. Both frame passes and ShutdownAll walk a copy of the list, because a runner's callbacks
 * can change runners_ in the middle of a loop.
 */
#include "engine/net/net_system.h"

#include <algorithm>

#include "engine/net/session_runner.h"

namespace eng {

void NetSystem::Add(SessionRunner& runner) {
    if (std::find(runners_.begin(), runners_.end(), &runner) == runners_.end())
        runners_.emplace_back(&runner);
}

void NetSystem::Remove(const SessionRunner& runner) {
    // Handles whose runner is gone are swept out here too.
    std::erase_if(runners_,
                  [&](const Handle<SessionRunner>& h) { return !h || h.Get() == &runner; });
}

void NetSystem::ShutdownAll() {
    NetSystem* system = Engine::FindSystem<NetSystem>();
    if (system == nullptr) return;
    system->walk_ = system->runners_;
    for (const Handle<SessionRunner>& runner : system->walk_) {
        if (SessionRunner* r = runner.Get()) r->Shutdown();
    }
}

void NetSystem::AfterFixedSteps() {
    const int ticks = steps_;
    // Reset even with no runner registered, so one added later gets no backlog of old steps.
    steps_ = 0;
    // A runner may start or stop another from its callbacks.
    walk_ = runners_;
    for (const Handle<SessionRunner>& runner : walk_) {
        if (SessionRunner* r = runner.Get(); r != nullptr && !r->IsDestroyed())
            r->NetworkUpdate(ticks);
    }
}

void NetSystem::AfterLateUpdate() {
    walk_ = runners_;
    for (const Handle<SessionRunner>& runner : walk_) {
        if (SessionRunner* r = runner.Get(); r != nullptr && !r->IsDestroyed()) r->NetworkRender();
    }
}

}  // namespace eng
