/*
 * Checks when routines and timed calls resume, what ends them, and how their memory is reused. The
 * components record steps or times while their routines run; a test starts a routine, ticks frames
 * by hand and compares the record. Starting a routine runs it at once up to its first wait, so
 * some checks come before any frame. Starter's counter is static and carries over between tests,
 * so it is zeroed before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class Timer : public Component {
public:
    // Negative means not finished: a routine that gets past its wait stamps a time of zero or
    // more, so the sign alone tells whether it ran to the end.
    float scaledDoneAt = -1;
    float realDoneAt = -1;
    std::vector<std::string> steps;

    Routine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
        // Stamps real time even after a scaled wait, which makes the effect of the scale
        // measurable: 1 s at scale 0.1 ends near 10.
        scaledDoneAt = Time::RealtimeSinceStartup();
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        realDoneAt = Time::RealtimeSinceStartup();
    }
    Routine Child() {
        steps.push_back("child start");
        co_await NextFrame{};
        steps.push_back("child end");
    }
    Routine Parent() {
        steps.push_back("parent start");
        co_await Child();
        steps.push_back("parent after child");
        co_await WaitFrames{2};
        steps.push_back("parent after frames");
        co_await WaitForEndOfFrame{};
        steps.push_back("parent end of frame");
    }
};

struct ScaleCase {
    float timeScale;
    float expectScaledAt;  // real seconds; < 0 means never within the run
};

TEST(RoutineScales, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    // One scaled second takes 1 / scale real seconds: 1 at scale 1 and 10 at 0.1. At 0 scaled time
    // stands still and the wait never ends.
    const ScaleCase cases[] = {{1.0f, 1.0f}, {0.1f, 10.0f}, {0.0f, -1.0f}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.timeScale);
        // A plain TEST has no fixture, so each case sets up its own engine. The directory is
        // declared first and so outlives the Engine::Reset at the end of the case.
        testing::TempDir dir;
        testing::ResetEngineForTest(dir);
        auto& t = Entity::Create("t").AddComponent<Timer>();
        Time::SetTimeScale(c.timeScale);
        t.StartRoutine(t.Scaled(1.0f));
        t.StartRoutine(t.Real(1.0f));
        // 600 ticks of 0.02 make 12 s, enough for the longest expected wait of 10 s.
        for (int i = 0; i < 12 * 50; ++i)
            Engine::Tick(0.02f);
        // Waits end on a tick, so the result may be off by one step of 0.02; the rest allows for
        // float rounding.
        EXPECT_NEAR(t.realDoneAt, 1.0f, 0.021f);
        if (c.expectScaledAt < 0) {
            EXPECT_LT(t.scaledDoneAt, 0.0f);
        } else {
            EXPECT_NEAR(t.scaledDoneAt, c.expectScaledAt, 0.021f);
        }
        Engine::Reset();
    }
}

using RoutinesTest = testing::EngineTest;

struct Starter : Component {
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST_F(RoutinesTest, StartRunsToTheFirstWaitAndNestedRoutinesResumeTheirParent) {
    auto& t = Entity::Create("t").AddComponent<Timer>();
    t.StartRoutine(t.Parent());
    // No frame has run yet: the start went through the parent into the child and stopped at the
    // child's wait.
    EXPECT_EQ(t.steps, (std::vector<std::string>{"parent start", "child start"}));
    // The child's wait ends, the child finishes, and the parent goes on in that same frame up to
    // its own two-frame wait.
    RunFrames(1);
    EXPECT_EQ(t.steps.back(), "parent after child");
    // The second of these frames ends WaitFrames{2}, and the end-of-frame wait is then met before
    // that frame is over, so no third one is needed.
    RunFrames(2);
    EXPECT_EQ(t.steps.back(), "parent end of frame");
}

TEST_F(RoutinesTest, DeactivatingTheEntityEndsItsRoutinesButDisablingTheComponentDoesNot) {
    auto& t = Entity::Create("t").AddComponent<Timer>();
    t.StartRoutine(t.Scaled(0.1f));
    t.SetEnabled(false);
    RunSeconds(0.2f);
    EXPECT_GT(t.scaledDoneAt, 0.0f);

    // Clears the mark of the first run, so the check below speaks for the second routine alone.
    t.scaledDoneAt = -1;
    t.StartRoutine(t.Scaled(0.1f));
    // Off and on again with no frame between: the routine ends at the deactivation itself, and
    // switching the entity back on does not revive it.
    t.GetEntity().SetActive(false);
    t.GetEntity().SetActive(true);
    RunSeconds(0.2f);
    EXPECT_LT(t.scaledDoneAt, 0.0f);
}

// Whatever a routine awaits next, it stops there once its owner is destroyed or deactivated
// (or its component destroyed), and a parent stopped with its child does not resume.
class Stoppable : public Component {
public:
    // Called from within the running routine, so the owner goes while its routine is in the middle
    // of a step.
    std::function<void(Stoppable&)> stop;
    std::vector<std::string>* steps = nullptr;  // outlives the component

    Routine Empty() { co_return; }
    Routine Waiting() { co_await NextFrame{}; }
    // Takes a callable and not a finished wait, so that the wait is made after the stop. For a
    // child routine this means it is created when the owner is already on its way out.
    template <class Wait>
    Routine StopThen(Wait wait) {
        steps->push_back("before");
        stop(*this);
        co_await wait();
        steps->push_back("after");
    }
    // Waits for a routine started before it, so the stop reaches the child first.
    Routine ParentOf(RoutineRef child) {
        co_await child;
        steps->push_back("after");
    }
};

TEST_F(RoutinesTest, ARoutineStopsAtItsFirstAwaitAfterItsOwnerGoesWhateverItAwaits) {
    struct Stop {
        const char* what;
        std::function<void(Stoppable&)> stop;
    };
    const Stop stops[] = {
        {"entity destroyed", [](Stoppable& s) { Destroy(s.GetEntity()); }},
        {"entity deactivated", [](Stoppable& s) { s.GetEntity().SetActive(false); }},
        {"component destroyed", [](Stoppable& s) { Destroy(s); }},
    };
    struct Await {
        const char* what;
        std::function<Routine(Stoppable&)> make;
    };
    // Some of these have nothing to wait for, such as the done ref, the true WaitUntil and
    // WaitFrames{0}. The routine must stop there too and not run straight on to "after".
    const Await awaits[] = {
        {"a child routine", [](Stoppable& s) { return s.StopThen([&s] { return s.Empty(); }); }},
        {"a done routine ref",
         [](Stoppable& s) { return s.StopThen([] { return RoutineRef(); }); }},
        {"a true WaitUntil",
         [](Stoppable& s) { return s.StopThen([] { return WaitUntil{[] { return true; }}; }); }},
        {"WaitFrames{0}", [](Stoppable& s) { return s.StopThen([] { return WaitFrames{0}; }); }},
        {"NextFrame", [](Stoppable& s) { return s.StopThen([] { return NextFrame{}; }); }},
        {"WaitForSeconds{0}",
         [](Stoppable& s) { return s.StopThen([] { return WaitForSeconds{0}; }); }},
    };
    // Three stops times six awaits give 18 cases, each on a freshly reset engine with its own step
    // list.
    for (const Stop& stop : stops) {
        for (const Await& await : awaits) {
            SCOPED_TRACE(std::string(stop.what) + ", then " + await.what);
            Engine::Reset();
            std::vector<std::string> steps;
            auto& s = Entity::Create("s").AddComponent<Stoppable>();
            s.stop = stop.stop;
            s.steps = &steps;
            RunFrames(1);
            s.StartRoutine(await.make(s));
            RunFrames(3);
            EXPECT_EQ(steps, std::vector<std::string>{"before"});
            // Missing steps are not enough: a stopped routine must also leave the scheduler, or it
            // would stay there with nobody to end it.
            EXPECT_EQ(detail::RoutineScheduler::Count(), 0u);
        }
    }
}

TEST_F(RoutinesTest, AParentStoppedWithItsChildDoesNotResume) {
    const std::function<void(Entity&)> stops[] = {
        [](Entity& e) { Destroy(e); },
        [](Entity& e) { e.SetActive(false); },
    };
    for (const auto& stop : stops) {
        Engine::Reset();
        std::vector<std::string> steps;
        auto& s = Entity::Create("s").AddComponent<Stoppable>();
        s.steps = &steps;
        // The inner call runs first, so the child already waits for its next frame when the parent
        // starts to wait for it.
        s.StartRoutine(s.ParentOf(s.StartRoutine(s.Waiting())));
        stop(s.GetEntity());
        // Two frames would let the child finish and the parent record "after" if either were still
        // running.
        RunFrames(2);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(detail::RoutineScheduler::Count(), 0u);
    }
}

// A race starts the same few routines again and again (a lap's finish-line block): their memory
// comes back to them instead of from the heap.
TEST_F(RoutinesTest, AFinishedRoutinesMemoryServesTheNextOfItsSize) {
    void* first = detail::AllocateRoutineMemory(200);
    detail::FreeRoutineMemory(first, 200);
    // 210 falls in the same class as 200, so the block just freed is handed out again although the
    // sizes differ.
    void* again = detail::AllocateRoutineMemory(210);
    EXPECT_EQ(again, first) << "the same size class";
    void* other = detail::AllocateRoutineMemory(600);
    EXPECT_NE(other, first);
    detail::FreeRoutineMemory(again, 210);
    detail::FreeRoutineMemory(other, 600);
    void* huge = detail::AllocateRoutineMemory(1 << 16);  // beyond the lists: the heap's own
    detail::FreeRoutineMemory(huge, 1 << 16);

    Timer& timer = Entity::Create("Timer").AddComponent<Timer>();
    // Each round lets the child finish before the next one starts, so the earlier routine's memory
    // is free to be used again. Two steps a round make 6.
    for (int i = 0; i < 3; ++i) {
        timer.StartRoutine(timer.Child());
        RunFrames(2);
    }
    EXPECT_EQ(timer.steps.size(), 6u);
}

TEST_F(RoutinesTest, InvokeAndInvokeRepeatingByNameWithCancel) {
    auto& t = Entity::Create("t").AddComponent<Timer>();
    int once = 0, repeated = 0;
    t.Invoke("Once", 0.5f, [&] { ++once; });
    t.InvokeRepeating("Tick", 0.0f, 0.25f, [&] { ++repeated; });
    EXPECT_TRUE(t.IsInvoking("Once"));
    // Runs slightly past 1.0 s, so the repeat due at 1.0 falls inside the run despite rounding.
    RunSeconds(1.01f, 0.01f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(t.IsInvoking("Once"));
    EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
    t.CancelInvoke("Tick");
    // Another second would bring further ticks at this interval, so an unchanged count shows that
    // the cancel took hold.
    RunSeconds(1.0f);
    EXPECT_EQ(repeated, 5);
}

TEST_F(RoutinesTest, RoutinesOfKeptEntitiesGoOnAcrossALoad) {
    SceneManager::Register("Next", 1, [](Scene&) {});
    auto& kept = Entity::Create("kept").AddComponent<Timer>();
    auto& lost = Entity::Create("lost").AddComponent<Timer>();
    KeepAcrossLoads(kept.GetEntity());
    kept.StartRoutine(kept.Real(0.5f));
    lost.StartRoutine(lost.Real(0.5f));
    // Comes before either wait of 0.5 s is over, so both routines are still pending when the scene
    // changes.
    SceneManager::LoadScene("Next");
    RunSeconds(1.0f);
    // Only kept is read here, as lost was destroyed by the load and its reference dangles.
    EXPECT_GT(kept.realDoneAt, 0.0f);
}

TEST_F(RoutinesTest, AsyncLoadReportsProgressAndActivatesAtLeastOneFrameLater) {
    Starter::starts = 0;
    SceneManager::Register("Menu", 2, [](Scene&) { Entity::Create("MenuThing"); });
    // Something already in the scene starts in the frames between request and activation.
    Entity::Create("old").AddComponent<Starter>();
    const auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    EXPECT_FALSE(op->IsDone());
    // The first frame still belongs to the old scene: its component starts, and progress stops at
    // 0.9 with nothing of Menu created. The second frame activates Menu, destroys what the old
    // scene held and brings progress to 1.
    RunFrames(1);
    EXPECT_EQ(Starter::starts, 1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(Entity::Find("MenuThing"), nullptr);
    RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(Entity::Find("MenuThing"), nullptr);
    EXPECT_EQ(Entity::Find("old"), nullptr);
    // An unknown name gives null and a logged error, so a caller has to check the result before
    // asking for progress.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(LogContains(LogLevel::Error, "Nowhere"));
}

}  // namespace
}  // namespace eng
