#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace eng {

class SessionRunner;

// Drives the running sessions in the frame: after the fixed steps, one network tick per fixed
// step of the frame (so 50 ticks a second of game time); after the late updates, the render
// callbacks.
class NetSystem final : public EngineSystem {
public:
    void Add(SessionRunner& runner);
    void Remove(const SessionRunner& runner);
    // Ends every session while the game still stands (a program that stops): clients say bye,
    // hosts tell their clients. An engine reset frees everything without callbacks.
    static void ShutdownAll();

    void FixedStep() override { ++steps_; }
    void AfterFixedSteps() override;
    void AfterLateUpdate() override;

private:
    std::vector<Handle<SessionRunner>> runners_;
    std::vector<Handle<SessionRunner>> walk_;
    int steps_ = 0;
};

}  // namespace eng
