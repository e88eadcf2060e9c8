/*
 * Sets engine damage, knock-outs and collisions by hand and checks which particle systems play as
 * a result. Smoke and fire for the cars come from emitters shared through the track's instances,
 * unless a car has systems of its own. Backfires and wall dust are timed effects, so those tests
 * step the clock and look just before and just after the expected stop. The track's effects have
 * to be built before a car runs its first frame.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include "content/race/track_effects.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/effects/exhaust_backfire.h"
#include "game/vehicles/effects/qel_engine_smoke.h"
#include "game/vehicles/effects/qel_engine_smoke_effects.h"
#include "game/vehicles/effects/qel_fire.h"
#include "game/vehicles/effects/qel_fire_effects.h"
#include "game/vehicles/effects/qel_multiple_particle_systems.h"
#include "game/vehicles/effects/vehicle_collision_particles.h"
#include "game/vehicles/effects/wall_particles.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "tests/game/vehicles/car_fixture.h"

namespace Dravo {
namespace {

using eng::Vec3;

// A frame of this length holds one physics step, so a burning or smoking car is expected to add
// exactly one particle per frame.
constexpr float kStep = 0.02f;

// The track's emitters and wall particles as a track scene builds them, and the cars' templates.
class EffectsTest : public testing::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        content::BuildTrackEffects();
    }

    // Hides the fixture's version so that the frame run on creation is also one of kStep.
    eng::Entity& MakeCar(bool ai, Vec3 at = {}) { return CarFixture::MakeCar(ai, at, 0, kStep); }

    static eng::ParticleSystem& Smoke() { return *Vrek::QelEngineSmoke::instance->engineSmoke; }
    static eng::ParticleSystem& Fire() { return *Vrek::QelFire::instance->engineFire; }
};

// Goes through the damage levels for an AI car and a player's car, each with and without a
// knock-out, running a single step for every combination.
TEST_F(EffectsTest, CarsSmokeAndBurnByEngineDamageButNeverOnceKnockedOut) {
    struct Expected {
        int damage;
        bool smoke, dark, aiFire, playerFire;
    };
    // Each change is held between two neighbouring levels: smoke starts at 5 and turns dark at 10,
    // the player's car burns from 16 and an AI car from 20. At 16 to 19 the two kinds of car
    // therefore differ.
    const Expected table[] = {
        {4, false, false, false, false}, {5, true, false, false, false},
        {9, true, false, false, false},  {10, true, true, false, false},
        {15, true, true, false, false},  {16, true, true, false, true},
        {19, true, true, false, true},   {20, true, true, true, true},
    };
    const eng::Color light = eng::Color::FromRGBA8(148, 148, 148, 66);
    const eng::Color dark = eng::Color::FromRGBA8(100, 100, 100, 100);
    for (const bool ai : {true, false}) {
        eng::Entity& car = MakeCar(ai);
        auto& stats = *car.GetComponent<Vrek::Statistics>();
        for (const Expected& e : table) {
            for (const bool out : {false, true}) {
                SCOPED_TRACE(fmt::format("{} car, damage {}{}", ai ? "AI" : "player", e.damage,
                                         out ? ", knocked out" : ""));
                if (ai) {
                    // The damage is kept in a different component for each kind of car. The AI
                    // driver is switched off by the fixture, but its field is still read.
                    car.GetComponent<Vrek::OpponentControl>()->engineDamage = e.damage;
                } else {
                    car.GetComponent<VehicleStandardInput>()->engineDamage = e.damage;
                }
                stats.knockedOut = out;
                // The emitters are shared and keep their particles from step to step. Emptying
                // them first makes the count that of this step alone.
                Smoke().Clear();
                Fire().Clear();
                RunFrames(1, kStep);  // one physics step
                const bool smokes = e.smoke && !out;
                const bool burns = (ai ? e.aiFire : e.playerFire) && !out;
                EXPECT_EQ(Smoke().ParticleCount(), smokes ? 1 : 0);
                EXPECT_EQ(Fire().ParticleCount(), burns ? 1 : 0);
                if (smokes) {
                    const eng::Color shade = e.dark ? dark : light;
                    // The emit settings carry the whole shade, alpha included; of the particle
                    // itself only the red channel is compared, which is enough to tell 148 from
                    // 100.
                    EXPECT_EQ(*Vrek::QelEngineSmoke::instance->engineSmoke_emitParams.startColor,
                              shade);
                    EXPECT_EQ(Smoke().Particles()[0].color.r, shade.r);
                }
                // The flag has to fall back to 0 as well, because the same car goes from burning
                // to knocked out within the loop.
                EXPECT_EQ(Vrek::QelFire::instance->isonFire, burns ? 1 : 0);
            }
        }
        // Left alive, the AI car would go on feeding the shared emitters, and the counts for the
        // player's car would be too high.
        eng::Destroy(car);
        RunFrames(1, kStep);
    }
}

TEST_F(EffectsTest, ThePlayersDamageIsFoundByTheCarsTagNotTheEffectsObject) {
    eng::Entity& car = MakeCar(false);
    const eng::Transform* effects = car.GetTransform().Find("Effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_FALSE(effects->GetEntity().CompareTag(Vrek::kPlayerTag));
    // At 16 a player's car burns and an AI car does not, so isFire can be 1 only if the effects
    // took this for the player's car although their own object lacks the tag.
    car.GetComponent<VehicleStandardInput>()->engineDamage = 16;
    RunFrames(1, kStep);
    EXPECT_EQ(effects->GetEntity().GetComponent<QelFireEffects>()->isFire, 1);
    EXPECT_EQ(effects->GetEntity().GetComponent<QelEngineSmokeEffects>()->smokeRate, 5);
}

// A car's own systems instead of the track's emitters.
TEST_F(EffectsTest, OwnSystemsFollowTheAiCarsDamage) {
    eng::Entity& car = MakeCar(true, {5, 0, 3});
    eng::Entity& holder = eng::Entity::Create("OwnEffects", car.GetTransform());
    auto& own = holder.AddComponent<QelMultipleParticleSystems>();
    eng::ParticleSystem::Settings quiet;
    // With this off, a system found playing was started by the damage and not by its own creation.
    quiet.playOnAwake = false;
    // Neither system is made a child of the car, so they reach its position only if the component
    // moves them there.
    own.smokeParticleSystem =
        &eng::Entity::Create("Smoke").AddComponent<eng::ParticleSystem>(quiet);
    own.fireParticleSystem = &eng::Entity::Create("Fire").AddComponent<eng::ParticleSystem>(quiet);
    RunFrames(1, kStep);
    auto& driver = *car.GetComponent<Vrek::OpponentControl>();
    struct Step {
        int damage;
        bool out, smoke, fire;
    };
    // The levels go up, then a knock-out at 20 stops both systems, and the last step returns to
    // light damage. This tests stopping as well as starting.
    for (const Step s : {Step{4, false, false, false}, Step{5, false, true, false},
                         Step{19, false, true, false}, Step{20, false, true, true},
                         Step{20, true, false, false}, Step{4, false, false, false}}) {
        SCOPED_TRACE(fmt::format("damage {}{}", s.damage, s.out ? ", knocked out" : ""));
        driver.engineDamage = s.damage;
        car.GetComponent<Vrek::Statistics>()->knockedOut = s.out;
        RunFrames(1, kStep);
        EXPECT_EQ(own.smokeParticleSystem->IsPlaying(), s.smoke);
        EXPECT_EQ(own.fireParticleSystem->IsPlaying(), s.fire);
        // The car was placed at (5, 0, 3), so a system left at the origin would be nearly 6 m off
        // and fail.
        EXPECT_LT(Vec3::Distance(own.fireParticleSystem->GetTransform().Position(),
                                 car.GetComponent<eng::Rigidbody>()->Position()),
                  1e-3f);
    }
}

TEST_F(EffectsTest, ABackfireBurnsASecondAndANewOneStartsTheSecondAgain) {
    eng::Entity& car = MakeCar(true);
    auto& backfire = *car.GetComponent<Vrek::ExhaustBackfire>();
    eng::ParticleSystem& left = *backfire.exhaustBackfired_particleEmitter1;
    eng::ParticleSystem& right = *backfire.exhaustBackfired_particleEmitter2;
    EXPECT_FALSE(left.IsPlaying());
    backfire.PlayExhaustBackfire();
    EXPECT_TRUE(left.IsPlaying() && right.IsPlaying());
    // The second backfire comes at 0.5 s, and the checks fall at 1.4 s and 1.6 s. A timer still
    // counting from the first would have ended at 1.0 s; one counting from the second ends at 1.5
    // s, between the two.
    RunSeconds(0.5f, kStep);
    backfire.PlayExhaustBackfire();
    RunSeconds(0.9f, kStep);
    EXPECT_TRUE(left.IsPlaying()) << "1.4 s after the first, 0.9 s after the second";
    RunSeconds(0.2f, kStep);
    EXPECT_FALSE(left.IsPlaying() || right.IsPlaying());
    EXPECT_FALSE(backfire.backfireInProgress);
    EXPECT_EQ(backfire.timeKeeper, 0);
}

class WallHitTest : public EffectsTest {
protected:
    // Calls the collision handler directly with a made-up collision, so the impulse is exact and
    // no physics step is needed.
    void Hit(eng::Entity& car, const char* tag, float impulse, Vec3 at) {
        eng::Entity& wall = eng::Entity::Create("Wall");
        wall.SetTag(tag);
        eng::Collision c;
        c.entity = &wall;
        // The direction is (0.6, 0, 0.8) with length 1, so the impulse keeps the size asked for.
        // For 5500 its largest component is only 4400: the threshold is met by the length, not by
        // any one axis.
        c.impulse = Vec3{3, 0, 4}.Normalized() * impulse;
        c.contacts.push_back({at, {0, 0, 1}, 0, nullptr, nullptr});
        car.GetComponent<Vrek::VehicleCollisionParticles>()->OnCollisionEnter(c);
    }
    static OmbrelGames::WallParticles& Wall() {
        return *eng::Entity::FindObjectOfType<OmbrelGames::WallParticles>();
    }
};

// The hits that must do nothing come first. After a hit that counts, the dust is playing and a
// later refusal could not be seen.
TEST_F(WallHitTest, OnlyAHardHitOnAWallThrowsDust) {
    eng::Entity& car = MakeCar(true);
    Hit(car, "Wall", 5400, {1, 2, 3});
    EXPECT_FALSE(Wall().wallsmoke_particleEmitter->IsPlaying()) << "5400 N·s is not enough";
    Hit(car, "Untagged", 9000, {1, 2, 3});
    EXPECT_FALSE(Wall().wallsmoke_particleEmitter->IsPlaying()) << "only a wall";
    Hit(car, "Wall", 5500, {1, 2, 3});
    EXPECT_TRUE(Wall().wallsmoke_particleEmitter->IsPlaying());
    EXPECT_TRUE(Wall().wallConcrete_particleEmitter->IsPlaying());
    EXPECT_EQ(Wall().GetTransform().Position(), (Vec3{1, 2, 3}));
}

// Both hits share one pair of emitters, so the second moves the dust without putting off the stop
// that the first has set.
TEST_F(WallHitTest, TwoHitsMoveTheDustToTheSecondAndTheFirstStopEndsBoth) {
    eng::Entity& car = MakeCar(true);
    const float duration = Wall().wallsmoke_particleEmitter->Duration();
    Hit(car, "Wall", 8000, {1, 0, 0});
    RunSeconds(duration / 2, kStep);
    Hit(car, "Wall", 8000, {9, 0, 0});
    EXPECT_EQ(Wall().GetTransform().Position(), (Vec3{9, 0, 0}));
    // This brings the time to duration + 0.05 s after the first hit but only half of that duration
    // + 0.05 s after the second. With a duration of 1 s, that is 1.05 s and 0.55 s.
    RunSeconds(duration / 2 + 0.05f, kStep);
    EXPECT_FALSE(Wall().wallsmoke_particleEmitter->IsPlaying()) << "the first hit's stop";
    EXPECT_FALSE(Wall().wallConcrete_particleEmitter->IsPlaying());
}

}  // namespace
}  // namespace Dravo
