/*
 * Creates the particle emitters that the cars on a track share: engine smoke, engine fire, and a
 * smoke and dust pair for wall hits. None plays on awake, and the engine smoke and fire also have
 * an emission rate of zero, so their particles have to be asked for by other code.
 * BuildTrackEffects is the way in.
 */
#include "content/race/track_effects.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/render/particle_system.h"
#include "game/vehicles/effects/qel_engine_smoke.h"
#include "game/vehicles/effects/qel_fire.h"
#include "game/vehicles/effects/wall_particles.h"

namespace content {

namespace {

// One particle a physics step (50 a second) from each of eight cars, for as long as they live.
constexpr int kCars = 8;
constexpr int kPerSecond = 50;
constexpr float kSmokeLife = 0.7f;
constexpr float kFlameLife = 0.3f;

eng::ParticleSystem& System(eng::Entity& e, const eng::ParticleSystem::Settings& settings) {
    // The systems throw their particles upwards.
    e.GetTransform().SetForward(eng::Vec3::Up());
    return e.AddComponent<eng::ParticleSystem>(settings);
}

eng::ParticleSystem::Settings Emitted(float life, float speed, float size, float endSize,
                                      eng::Color colour) {
    eng::ParticleSystem::Settings s;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.startLifetime = life;
    s.startSpeed = speed;
    s.startSize = size;
    s.endSize = endSize;
    s.endAlpha = 0;
    s.startColor = colour;
    // Room for every car feeding at once plus 50 spare: smoke gets 8 * 50 * 0.7 + 50 = 330, flames
    // 8 * 50 * 0.3 + 50 = 170. A longer life raises the limit with it.
    s.maxParticles = static_cast<int>(kCars * kPerSecond * life) + kPerSecond;
    return s;
}

void BuildWallParticles() {
    eng::Entity& holder = eng::Entity::Create("WallParticles");
    eng::ParticleSystem::Settings smoke;
    smoke.playOnAwake = false;
    smoke.duration = 1.2f;
    smoke.rateOverTime = 30;
    smoke.startLifetime = 1.6f;
    smoke.startSpeed = 1.5f;
    smoke.startSize = 1.0f;
    smoke.endSize = 4.5f;
    smoke.endAlpha = 0;
    smoke.startColor = {0.62f, 0.58f, 0.52f, 0.55f};
    // At 30 a second for 1.6 s no more than 48 are alive at once; the dust, at 60 a second for 0.8
    // s, also peaks at 48.
    smoke.maxParticles = 60;
    // A copy, so the dust keeps the smoke's duration and its playOnAwake of false unless set again
    // below.
    eng::ParticleSystem::Settings dust = smoke;
    dust.rateOverTime = 60;
    dust.startLifetime = 0.8f;
    dust.startSpeed = 5;
    dust.startSize = 0.18f;
    dust.endSize = 0.1f;
    dust.endAlpha = 0.4f;
    dust.gravityModifier = 1;
    dust.startColor = {0.82f, 0.8f, 0.76f, 1};
    dust.maxParticles = 60;
    auto& wall = holder.AddComponent<OmbrelGames::WallParticles>();
    // Both emitters are children of the holder, so moving it to the point of a hit brings them
    // along.
    wall.wallsmoke_particleEmitter =
        &System(eng::Entity::Create("WallSmoke", holder.GetTransform()), smoke);
    wall.wallConcrete_particleEmitter =
        &System(eng::Entity::Create("WallConcrete", holder.GetTransform()), dust);
    wall.wallPhysicMaterial.name = "Wall";
}

}  // namespace

void BuildTrackEffects() {
    eng::Entity& smoke = eng::Entity::Create("EngineSmoke");
    // Sent out from the car's body (its origin is on the road), so big enough to rise out of it.
    System(smoke, Emitted(kSmokeLife, 3.0f, 1.4f, 2.2f, {1, 1, 1, 1}));
    smoke.AddComponent<Vrek::QelEngineSmoke>();
    eng::Entity& fire = eng::Entity::Create("EngineFire");
    System(fire, Emitted(kFlameLife, 2.8f, 1.7f, 0.5f, {1, 0.55f, 0.12f, 0.9f}));
    fire.AddComponent<Vrek::QelFire>();
    BuildWallParticles();
}

}  // namespace content
