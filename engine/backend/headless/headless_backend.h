#pragma once

#include <functional>

namespace eng {

// Runs the frame loop without a window: either on a fixed simulated step (tests, simulation,
// benchmarks) or on the real clock.
class HeadlessBackend {
public:
    enum class Clock { Simulated, Real };

    explicit HeadlessBackend(Clock clock = Clock::Simulated, float step = 1.0f / 60.0f)
        : clock_(clock), step_(step) {}

    // Runs `frames` frames, or until `stop` returns true (checked before each frame).
    // Returns the number of frames run.
    int Run(int frames, const std::function<bool()>& stop = {});

private:
    Clock clock_;
    float step_;
};

}  // namespace eng
