/*
 * Pins down the order in which the engine calls component callbacks, activates scenes and runs
 * fixed steps. The tests build entities, put a Recorder or a small probe on them, run frames, and
 * compare the journal or counters with exact expected values. Recorders share one journal, so it
 * has to be cleared before a scenario starts. Some tests push marker lines of their own into it,
 * which shows whether a callback ran inside a call or later.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"
#include "recorder.h"

namespace eng {
namespace {

using testing::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is a static that outlives a test, so lines from an earlier one would
        // otherwise turn up here.
        Recorder::Journal().clear();
    }
    // Only the callbacks of the given kinds, in order.
    static Journal Only(std::initializer_list<std::string> kinds) {
        Journal out;
        for (const std::string& line : Recorder::Journal()) {
            for (const std::string& k : kinds) {
                // The colon makes the match exact: ":Update" fits "r:Update" but not
                // "r:FixedUpdate" or "r:LateUpdate".
                if (line.ends_with(":" + k)) out.push_back(line);
            }
        }
        return out;
    }
};

struct LifecycleCase {
    const char* name;
    std::function<void(std::function<void(int)> runFrames)> script;
    Journal expected;
};

// Each case drives one entity "e" with a Recorder and checks the exact callback order.
TEST_F(LifecycleTest, CallbackOrderTable) {
    const std::vector<LifecycleCase> cases = {
        {"add to active entity wakes inside the call, starts at the next frame",
         [](auto run) {
             Entity& e = Entity::Create("e");
             e.AddComponent<Recorder>();
             // Awake and OnEnable are expected ahead of this marker and Start after it, which
             // places the first two inside AddComponent.
             Recorder::Journal().push_back("added");
             run(1);
         },
         {"r:Awake", "r:OnEnable", "added", "r:Start", "r:FixedUpdate", "r:Update",
          "r:LateUpdate"}},
        {"add to inactive entity waits for its first activation",
         [](auto run) {
             Entity& e = Entity::Create("e");
             e.SetActive(false);
             e.AddComponent<Recorder>();
             run(1);
             Recorder::Journal().push_back("activating");
             e.SetActive(true);
             Recorder::Journal().push_back("activated");
             run(1);
         },
         {"activating", "r:Awake", "r:OnEnable", "activated", "r:Start", "r:FixedUpdate",
          "r:Update", "r:LateUpdate"}},
        {"disabled before start starts only once enabled",
         [](auto run) {
             Entity& e = Entity::Create("e");
             auto& r = e.AddComponent<Recorder>();
             // No frame has run yet, so Start is still pending. The two frames that follow add
             // nothing, and re-enabling gives a second OnEnable ahead of the one Start.
             r.SetEnabled(false);
             run(2);
             r.SetEnabled(true);
             run(1);
         },
         {"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable", "r:Start", "r:FixedUpdate",
          "r:Update", "r:LateUpdate"}},
        {"destroyed during update finishes the frame's updates, then disables and dies",
         [](auto run) {
             Entity& e = Entity::Create("e");
             auto& r = e.AddComponent<Recorder>();
             r.destroyEntityInUpdate = true;
             // Three frames are run but a single Update is expected, so the entity must be gone
             // before the second frame's updates.
             run(3);
         },
         {"r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update", "r:OnDisable",
          "r:OnDestroy"}},
        {"child of an inactive parent wakes when the parent activates",
         [](auto run) {
             Entity& parent = Entity::Create("p");
             parent.SetActive(false);
             Entity& child = Entity::Create("c", parent.GetTransform());
             child.AddComponent<Recorder>();
             run(1);
             Recorder::Journal().push_back("parent on");
             parent.SetActive(true);
             run(1);
             // OnDisable is expected before the "parent off" marker, so deactivating the parent
             // reaches the child's component inside this call.
             parent.SetActive(false);
             Recorder::Journal().push_back("parent off");
             run(1);
         },
         {"parent on", "r:Awake", "r:OnEnable", "r:Start", "r:FixedUpdate", "r:Update",
          "r:LateUpdate", "r:OnDisable", "parent off"}},
    };
    for (const LifecycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Recorder::Journal().clear();
        // A fixed step each frame keeps FixedUpdate in the journal deterministic.
        c.script([](int n) {
            for (int i = 0; i < n; ++i)
                Engine::Tick(0.02f);
        });
        EXPECT_EQ(Recorder::Journal(), c.expected);
    }
}

TEST_F(LifecycleTest, DestroyInsideAwakeSkipsEnableAndStart) {
    Entity& e = Entity::Create("e");
    auto& r = e.AddComponent<Recorder>();
    // r has already woken and been enabled here, so clearing the journal next leaves just its
    // teardown to be seen. It gets no Start, as no frame has run yet.
    Destroy(r);
    Recorder::Journal().clear();

    Entity& f = Entity::Create("f");
    // Keeps Awake from running inside AddComponent, so the flag and label below are set in time
    // for it.
    f.SetActive(false);
    auto& doomed = f.AddComponent<Recorder>();
    doomed.destroySelfInAwake = true;
    doomed.label = "d";
    f.SetActive(true);
    RunFrames(2);
    // d has no OnDisable because it was never enabled: destroying itself in Awake rules out
    // OnEnable, Start and Update.
    EXPECT_EQ(Only({"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}),
              (Journal{"d:Awake", "r:OnDisable", "r:OnDestroy", "d:OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadBuildsAllThenWakesInBuildOrderThenStartsNextFrame) {
    SceneManager::Register("Level", 3, [](Scene&) {
        for (const char* label : {"a", "b"}) {
            Entity& e = Entity::Create(label);
            // The label is assigned after AddComponent returns, yet "a:Awake" is expected rather
            // than "r:Awake". That holds because waking waits until the whole scene is built.
            e.AddComponent<Recorder>().label = label;
            Recorder::Journal().push_back(std::string("built ") + label);
        }
    });
    SceneManager::SubscribeSceneLoaded(
        [](Scene& s) { Recorder::Journal().push_back("loaded " + s.Name()); });
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    RunFrames(1);
    EXPECT_EQ(Recorder::Journal(), (Journal{"built a", "built b", "a:Awake", "a:OnEnable",
                                            "b:Awake", "b:OnEnable", "loaded Level"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
    Recorder::Journal().clear();
    RunFrames(1);
    EXPECT_EQ(Only({"Start"}), (Journal{"a:Start", "b:Start"}));
}

// Each load activates at the boundary its kind promises: a synchronous one at the end of the
// frame it was asked in, an asynchronous one at the boundary after the one that brought it to
// 0.9. Loads due at the same boundary activate in the order asked, each replacing the last.
TEST_F(LifecycleTest, LoadsActivateAtTheBoundaryTheirKindPromisesWhateverIsQueued) {
    struct Ask {
        const char* scene;
        bool async;
    };
    struct LoadCase {
        const char* name;
        std::vector<Ask> asks;  // all in the first frame
        Journal afterFirst;     // scenes loaded by the first boundary, in order
        Journal afterSecond;
    };
    const std::vector<LoadCase> cases = {
        {"one synchronous load", {{"A", false}}, {"A"}, {}},
        {"one asynchronous load", {{"A", true}}, {}, {"A"}},
        {"synchronous behind asynchronous", {{"A", true}, {"B", false}}, {"B"}, {"A"}},
        {"asynchronous behind synchronous", {{"A", false}, {"B", true}}, {"A"}, {"B"}},
        {"two synchronous", {{"A", false}, {"B", false}}, {"A", "B"}, {}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Journal loaded;
        for (const char* name : {"A", "B"})
            SceneManager::Register(name, -1, [](Scene&) {});
        // Captures this iteration's `loaded` by reference, so the callback must not run once the
        // iteration has ended.
        SceneManager::SubscribeSceneLoaded([&](Scene& s) { loaded.push_back(s.Name()); });
        for (const Ask& ask : c.asks) {
            if (ask.async) {
                SceneManager::LoadSceneAsync(ask.scene);
            } else {
                SceneManager::LoadScene(ask.scene);
            }
        }
        RunFrames(1);
        EXPECT_EQ(loaded, c.afterFirst);
        loaded.clear();
        RunFrames(1);
        EXPECT_EQ(loaded, c.afterSecond);
        RunFrames(2);
        EXPECT_EQ(loaded, c.afterSecond) << "nothing more loads";
    }
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrderWithinAPhase) {
    Entity& second = Entity::Create("second");
    Entity& first = Entity::Create("first");
    // Components are added alternately to the two entities. Running entity by entity would give 1,
    // 3, 2; the expected 1, 2, 3 follows the order of the AddComponent calls.
    second.AddComponent<Recorder>().label = "1";
    first.AddComponent<Recorder>().label = "2";
    second.AddComponent<Recorder>().label = "3";
    RunFrames(1);
    EXPECT_EQ(Only({"Update"}), (Journal{"1:Update", "2:Update", "3:Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndDeltaReadsTheStepInside) {
    struct Probe : Component {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = Time::DeltaTime();
        }
    };
    auto& probe = Entity::Create("p").AddComponent<Probe>();
    // A zero-length frame lets the probe start without a fixed step, so the next 50 frames give
    // exactly 50.
    RunFrames(1, 0.0f);  // start
    RunFrames(50, 0.02f);
    EXPECT_EQ(probe.steps, 50);
    EXPECT_FLOAT_EQ(probe.seenDelta, 0.02f);
    Time::SetTimeScale(0);
    RunFrames(10, 0.02f);
    EXPECT_EQ(probe.steps, 50);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(0.5f);
    RunFrames(10, 0.02f);
    // Ten frames of 0.02 at half scale make 0.1 of scaled time, or five steps of 0.02: 50 + 5 =
    // 55.
    EXPECT_EQ(probe.steps, 55);
    // 1 + 50 + 10 + 10 frames: those at scale 0 count too, and the counter has to start the test
    // at zero.
    EXPECT_EQ(Time::FrameCount(), 71);
}

}  // namespace
}  // namespace eng
