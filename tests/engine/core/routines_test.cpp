#include <gtest/gtest.h>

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
    float scaledDoneAt = -1;
    float realDoneAt = -1;
    std::vector<std::string> steps;

    Routine Scaled(float seconds) {
        co_await WaitForSeconds{seconds};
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
    const ScaleCase cases[] = {{1.0f, 1.0f}, {0.1f, 10.0f}, {0.0f, -1.0f}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.timeScale);
        testing::TempDir dir;
        testing::ResetEngineForTest(dir);
        auto& t = Entity::Create("t").AddComponent<Timer>();
        Time::SetTimeScale(c.timeScale);
        t.StartRoutine(t.Scaled(1.0f));
        t.StartRoutine(t.Real(1.0f));
        for (int i = 0; i < 12 * 50; ++i)
            Engine::Tick(0.02f);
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
    EXPECT_EQ(t.steps, (std::vector<std::string>{"parent start", "child start"}));
    RunFrames(1);
    EXPECT_EQ(t.steps.back(), "parent after child");
    RunFrames(2);
    EXPECT_EQ(t.steps.back(), "parent end of frame");
}

TEST_F(RoutinesTest, DeactivatingTheEntityEndsItsRoutinesButDisablingTheComponentDoesNot) {
    auto& t = Entity::Create("t").AddComponent<Timer>();
    t.StartRoutine(t.Scaled(0.1f));
    t.SetEnabled(false);
    RunSeconds(0.2f);
    EXPECT_GT(t.scaledDoneAt, 0.0f);

    t.scaledDoneAt = -1;
    t.StartRoutine(t.Scaled(0.1f));
    t.GetEntity().SetActive(false);
    t.GetEntity().SetActive(true);
    RunSeconds(0.2f);
    EXPECT_LT(t.scaledDoneAt, 0.0f);
}

TEST_F(RoutinesTest, InvokeAndInvokeRepeatingByNameWithCancel) {
    auto& t = Entity::Create("t").AddComponent<Timer>();
    int once = 0, repeated = 0;
    t.Invoke("Once", 0.5f, [&] { ++once; });
    t.InvokeRepeating("Tick", 0.0f, 0.25f, [&] { ++repeated; });
    EXPECT_TRUE(t.IsInvoking("Once"));
    RunSeconds(1.01f, 0.01f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(t.IsInvoking("Once"));
    EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
    t.CancelInvoke("Tick");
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
    SceneManager::LoadScene("Next");
    RunSeconds(1.0f);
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
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(LogContains(LogLevel::Error, "Nowhere"));
}

}  // namespace
}  // namespace eng
