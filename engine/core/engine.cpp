#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

using detail::Lifecycle;
using detail::State;
using detail::TimeNow;

namespace {

// By index: a system may be created by a callback of another (a camera enabled mid-frame).
void ForEachSystem(void (EngineSystem::*hook)()) {
    auto& systems = State().systems;
    for (size_t i = 0; i < systems.size(); ++i)
        (systems[i].get()->*hook)();
}

void RunFixedSteps(detail::TimeState& t) {
    const double step = t.fixedDeltaTime;
    // A step that is due within rounding error still runs, so 50 frames of 0.02 s give 50 steps.
    while (t.fixedAccumulator + 1e-9 >= step) {
        t.fixedAccumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        Lifecycle::RunPhase(State().fixedList, &Component::FixedUpdate);
        ForEachSystem(&EngineSystem::FixedStep);
        t.inFixedStep = false;
    }
}

}  // namespace

namespace {
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void Engine::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

void Engine::Reset() {
    detail::RoutineScheduler::Clear();
    detail::EngineState& s = State();
    // Systems go first: their components may still hold module state. What a find remembers
    // from while they are being dropped is forgotten after.
    ++systemsGeneration_;
    s.systems.clear();
    ++systemsGeneration_;
    s.building = nullptr;
    s.startQueue.clear();
    s.fixedList.clear();
    s.updateList.clear();
    s.lateList.clear();
    s.destroyQueue.clear();
    s.componentDestroyQueue.clear();
    s.delayed.clear();
    s.byName.clear();
    s.byTag.clear();
    s.byType.clear();
    s.matching.clear();
    s.pendingLoads.clear();
    s.loadedCallbacks.clear();
    s.registry.clear();
    // Freed without callbacks: a reset is not part of the game's life.
    s.playing.reset();
    s.kept.reset();
    s.templates.reset();
    detail::FreshScenes(s);
    TimeNow() = detail::TimeState{};
    for (const auto& hook : ResetHooks())
        hook();
}

void Engine::Tick(float realDelta, FrameDrawer* drawer) {
    detail::TimeState& t = TimeNow();
    realDelta = std::max(realDelta, 0.0f);
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    t.realtime += realDelta;
    t.deltaTime = std::min(realDelta * t.timeScale, t.maximumDeltaTime);
    t.time += t.deltaTime;
    t.fixedAccumulator += t.deltaTime;

    ForEachSystem(&EngineSystem::BeginFrame);
    Lifecycle::RunStartPass();
    RunFixedSteps(t);
    ForEachSystem(&EngineSystem::AfterFixedSteps);

    Lifecycle::RunStartPass();
    Lifecycle::RunPhase(State().updateList, &Component::Update);
    detail::RoutineScheduler::RunUpdatePass();

    Lifecycle::RunPhase(State().lateList, &Component::LateUpdate);
    ForEachSystem(&EngineSystem::AfterLateUpdate);

    ForEachSystem(&EngineSystem::Render);
    if (drawer != nullptr) drawer->DrawFrame();

    detail::RoutineScheduler::RunEndOfFramePass();
    Lifecycle::ProcessDelayedDestroys();
    Lifecycle::ProcessDestroys();
    Lifecycle::ActivateDueScenes();
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    State().systems.push_back(std::move(system));
    ++systemsGeneration_;
}

const std::vector<std::unique_ptr<EngineSystem>>& Engine::Systems() {
    return State().systems;
}

}  // namespace eng
