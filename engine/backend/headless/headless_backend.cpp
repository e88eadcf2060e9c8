#include "engine/backend/headless/headless_backend.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"

namespace eng {

int HeadlessBackend::Run(int frames, const std::function<bool()>& stop) {
    using ClockType = std::chrono::steady_clock;
    auto last = ClockType::now();
    int ran = 0;
    for (; ran < frames; ++ran) {
        if (stop && stop()) break;
        if (clock_ == Clock::Simulated) {
            Engine::Tick(step_);
            continue;
        }
        // Real clock: pace frames at the step, and hand the engine the time that really passed.
        std::this_thread::sleep_until(last + std::chrono::duration<float>(step_));
        const auto now = ClockType::now();
        Engine::Tick(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return ran;
}

}  // namespace eng
