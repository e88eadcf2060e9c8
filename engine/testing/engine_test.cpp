/*
 * Puts the engine's shared state back to a known start before a test and clears it again
 * afterwards, then advances it by ticking with a fixed step. The reset leaves log capture running,
 * so a test can search what it logged until TearDown stops it.
 */
#include "engine/testing/engine_test.h"

#include "engine/core/engine.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/save_data.h"

namespace eng::testing {

void ResetEngineForTest(const TempDir& dataDir) {
    Engine::Reset();
    Random::InitState(12345);
    Paths::SetDataDir(dataDir.Path());
    PlayerPrefs::Reset();
    SaveData::Reset();
    Log::ClearCaptured();
    Log::StartCapture();
}

void EngineTest::SetUp() {
    Log::SetEcho(false);
    ResetEngineForTest(dataDir_);
}

void EngineTest::TearDown() {
    Engine::Reset();
    PlayerPrefs::Reset();
    SaveData::Reset();
    Log::StopCapture();
    Log::ClearCaptured();
    Log::SetEcho(true);
}

void EngineTest::RunFrames(int count, float delta) {
    for (int i = 0; i < count; ++i)
        Engine::Tick(delta);
}

void EngineTest::RunSeconds(float seconds, float delta) {
    const float end = Time::RealtimeSinceStartup() + seconds;
    // The small margin keeps a rounding shortfall in the summed clock from costing an extra frame.
    while (Time::RealtimeSinceStartup() + 1e-6f < end)
        Engine::Tick(delta);
}

}  // namespace eng::testing
