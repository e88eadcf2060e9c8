/*
 * Runs particle systems for set times or frame counts and compares particle numbers and states
 * with values worked out from their settings. Tests start from Quiet, change the settings they
 * study and build the system with Make. Lifetimes are chosen against the time run, so that
 * particles die only where a test wants them to.
 */
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class ParticleTest : public testing::EngineTest {
protected:
    static ParticleSystem& Make(ParticleSystem::Settings settings) {
        return Entity::Create("Smoke").AddComponent<ParticleSystem>(settings);
    }
    // A baseline in which nothing is emitted or moves by itself: not started, no starting speed,
    // and a life of one second.
    static ParticleSystem::Settings Quiet() {
        ParticleSystem::Settings s;
        s.playOnAwake = false;
        s.startLifetime = 1;
        s.startSpeed = 0;
        return s;
    }
};

TEST_F(ParticleTest, EmitWorksWhileStoppedAndParticlesDieAtTheirLifetime) {
    ParticleSystem& smoke = Make(Quiet());
    EXPECT_FALSE(smoke.IsPlaying());
    EmitParams p;
    p.position = Vec3{3, 0, 1};
    p.startColor = Color::FromRGBA8(148, 148, 148, 66);
    smoke.Emit(p, 2);
    ASSERT_EQ(smoke.ParticleCount(), 2);
    EXPECT_EQ(smoke.StateOf(smoke.Particles()[0]).position, (Vec3{3, 0, 1}));
    EXPECT_EQ(smoke.StateOf(smoke.Particles()[0]).color, p.startColor);
    // Checks on both sides of the one-second life, at 0.9 s and at 1.1 s.
    RunSeconds(0.9f);
    EXPECT_EQ(smoke.ParticleCount(), 2);
    RunSeconds(0.2f);
    EXPECT_EQ(smoke.ParticleCount(), 0);
    EXPECT_FALSE(smoke.IsAlive());
}

TEST_F(ParticleTest, RateEmitsWhilePlayingUntilStoppedOrEmissionOff) {
    ParticleSystem::Settings s = Quiet();
    s.rateOverTime = 30;
    // Far longer than the test runs, so no particle dies and the count equals the number emitted:
    // 30 per second for one second.
    s.startLifetime = 100;
    ParticleSystem& fire = Make(s);
    fire.Play();
    RunSeconds(1);
    EXPECT_NEAR(fire.ParticleCount(), 30, 1);

    fire.SetEmissionEnabled(false);
    RunSeconds(1);
    EXPECT_NEAR(fire.ParticleCount(), 30, 1);
    // Turned on again before stopping, so the steady count after Stop is due to Stop alone.
    fire.SetEmissionEnabled(true);

    fire.Stop();
    const int kept = fire.ParticleCount();
    RunSeconds(1);
    EXPECT_EQ(fire.ParticleCount(), kept);  // stopping keeps the live particles
    fire.Stop(true);
    EXPECT_EQ(fire.ParticleCount(), 0);
}

TEST_F(ParticleTest, OneShotStopsAfterItsDurationAndTheMaximumCapsEmits) {
    ParticleSystem::Settings s = Quiet();
    s.looping = false;
    s.duration = 0.5f;
    s.rateOverTime = 20;
    s.startLifetime = 10;
    s.maxParticles = 100;
    ParticleSystem& backfire = Make(s);
    backfire.Play();
    RunSeconds(2);
    EXPECT_FALSE(backfire.IsPlaying());
    // 20 per second over 0.5 s makes 10, and a life of 10 s keeps them all through the 2 s run.
    EXPECT_NEAR(backfire.ParticleCount(), 10, 1);

    // The 10 present leave room for 90 of the 500. Emit works here although the system has
    // stopped.
    backfire.Emit(500);
    EXPECT_EQ(backfire.ParticleCount(), 100);
}

TEST_F(ParticleTest, ParticlesMoveWithVelocityAndGravity) {
    ParticleSystem::Settings s = Quiet();
    s.gravityModifier = 1;
    ParticleSystem& dust = Make(s);
    EmitParams p;
    p.position = Vec3::Zero();
    p.velocity = Vec3{1, 0, 0};
    dust.Emit(p, 1);
    RunSeconds(0.5f);
    const ParticleState moved = dust.StateOf(dust.Particles()[0]);
    EXPECT_NEAR(moved.position.x, 0.5f, 0.02f);
    // Half of 9.81 times 0.5 squared is a fall of about 1.23, and the speed reaches about 4.9. The
    // tolerance leaves room for motion added up frame by frame.
    EXPECT_NEAR(moved.position.y, -0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_LT(moved.velocity.y, -4.5f);
}

TEST_F(ParticleTest, SizeAndAlphaChangeOverLife) {
    ParticleSystem::Settings s = Quiet();
    s.startLifetime = 2;
    s.startSize = 0.5f;
    s.startColor = {1, 1, 1, 0.8f};
    // A factor on the start size, not a size: it grows from 1 to 4 and is 2.5 at half the life,
    // giving 0.5 * 2.5 = 1.25.
    s.endSize = 4;
    s.endAlpha = 0;
    ParticleSystem& smoke = Make(s);
    EmitParams big;
    // Only the size is set; the remaining values come from the system's settings.
    big.startSize = 1;
    smoke.Emit(1);
    smoke.Emit(big, 1);
    RunFrames(60);  // half the life
    const auto now = [&](int i) { return smoke.StateOf(smoke.Particles()[i]); };
    EXPECT_NEAR(now(0).size, 0.5f * 2.5f, 0.05f);
    EXPECT_NEAR(now(1).size, 2.5f, 0.1f) << "from its own start size";
    EXPECT_NEAR(now(0).color.a, 0.4f, 0.02f);
    // Frame 119 of 120: the factor is 1 + 3 * 119 / 120 = 3.975, so the size is about 1.99, and
    // alpha has dropped to about 0.007.
    RunFrames(59);
    ASSERT_EQ(smoke.ParticleCount(), 2) << "still alive, near the end";
    EXPECT_NEAR(now(0).size, 2.0f, 0.05f);
    EXPECT_LT(now(0).color.a, 0.02f);
}

TEST_F(ParticleTest, PlayOnAwakeStartsAndACopyStartsEmpty) {
    ParticleSystem::Settings s = Quiet();
    s.playOnAwake = true;
    ParticleSystem& original = Make(s);
    EXPECT_TRUE(original.IsPlaying());
    original.Emit(3);
    // Settings are copied but the three live particles are not; the copy plays because playOnAwake
    // came along with the settings.
    ParticleSystem& copy = Entity::Create("Copy").AddComponent<ParticleSystem>(original);
    EXPECT_EQ(copy.ParticleCount(), 0);
    EXPECT_TRUE(copy.IsPlaying());
}

}  // namespace
}  // namespace eng
