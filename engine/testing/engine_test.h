#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/log.h"
#include "engine/testing/temp_dir.h"

namespace eng::testing {

// Base fixture for every test that touches the engine: a clean engine, a fixed clock, the shared
// random generator seeded, a fresh data folder, the stores emptied and the log captured.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs frames of the fixed simulated step.
    void RunFrames(int count, float delta = kFrame);
    // Runs frames until at least `seconds` of real (unscaled) time have passed.
    void RunSeconds(float seconds, float delta = kFrame);
    // Runs frames until `condition` holds or `maxFrames` ran; true when it held.
    template <class F>
    bool RunUntil(F condition, int maxFrames = 10000, float delta = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            RunFrames(1, delta);
        }
        return condition();
    }

    const TempDir& DataDir() const { return dataDir_; }
    static bool LogContains(std::string_view fragment) { return Log::Contains(fragment); }
    static bool LogContains(LogLevel level, std::string_view fragment) {
        return Log::Contains(level, fragment);
    }

private:
    TempDir dataDir_;
};

// Sets up the same clean engine without the fixture (for benchmarks and tools).
void ResetEngineForTest(const TempDir& dataDir);

}  // namespace eng::testing
