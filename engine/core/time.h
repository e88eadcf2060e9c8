#pragma once

#include <cstdint>

namespace eng {

// Frame time as the game sees it. Values are 32-bit floats at the API; the engine accumulates in
// double so long sessions do not drift.
class Time {
public:
    // Scaled frame delta; inside FixedUpdate and physics callbacks it reads the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled time since the run started (the fixed-step time inside fixed steps).
    static float GameTime();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static int64_t FrameCount();
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float cap);
    static bool InFixedStep();
};

namespace detail {

struct TimeState {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double realtime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

TimeState& TimeNow();

}  // namespace detail
}  // namespace eng
