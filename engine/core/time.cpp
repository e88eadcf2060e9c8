/*
 * Hands out the frame clock from one shared TimeState, reached through TimeNow and created on
 * first use. DeltaTime and GameTime switch to the fixed-step values while inFixedStep is set, so
 * the same game code works in both kinds of update.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace eng {

namespace detail {
TimeState& TimeNow() {
    static TimeState state;
    return state;
}
}  // namespace detail

using detail::TimeNow;

float Time::DeltaTime() {
    const detail::TimeState& t = TimeNow();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return TimeNow().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return TimeNow().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the step above zero: a step of 0 is stored as 0.0001.
    TimeNow().fixedDeltaTime = std::max(step, 0.0001f);
}
float Time::TimeScale() {
    return TimeNow().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so 0 is the slowest setting.
    TimeNow().timeScale = std::max(scale, 0.0f);
}
float Time::GameTime() {
    const detail::TimeState& t = TimeNow();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::UnscaledTime() {
    return static_cast<float>(TimeNow().unscaledTime);
}
float Time::RealtimeSinceStartup() {
    return static_cast<float>(TimeNow().realtime);
}
int64_t Time::FrameCount() {
    return TimeNow().frameCount;
}
float Time::MaximumDeltaTime() {
    return TimeNow().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float cap) {
    TimeNow().maximumDeltaTime = std::max(cap, 0.0001f);
}
bool Time::InFixedStep() {
    return TimeNow().inFixedStep;
}

}  // namespace eng
