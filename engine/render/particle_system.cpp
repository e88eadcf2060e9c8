#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {
namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};

}  // namespace

void ParticleSystem::Awake() {
    runtime_.particles.reserve(static_cast<size_t>(std::max(settings_.maxParticles, 0)));
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::SetSettings(const Settings& settings) {
    settings_ = settings;
    const size_t max = static_cast<size_t>(std::max(settings_.maxParticles, 0));
    if (runtime_.particles.size() > max) runtime_.particles.resize(max);
    runtime_.particles.reserve(max);
}

void ParticleSystem::Play() {
    if (!runtime_.playing) {
        runtime_.time = 0;
        runtime_.emitCarry = 0;
    }
    runtime_.playing = true;
}

void ParticleSystem::Stop(bool clear) {
    runtime_.playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    runtime_.particles.clear();
}

void ParticleSystem::Emit(int count) {
    Emit(EmitParams{}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i)
        Spawn(params);
}

void ParticleSystem::Spawn(const EmitParams& params) {
    if (runtime_.particles.size() >= static_cast<size_t>(std::max(settings_.maxParticles, 0)))
        return;
    const Transform& t = GetTransform();
    Particle p;
    p.position = params.position.value_or(t.Position());
    p.velocity = params.velocity.value_or(t.Forward() * settings_.startSpeed);
    p.color = params.startColor.value_or(settings_.startColor);
    p.size = params.startSize.value_or(settings_.startSize);
    p.lifetime = params.startLifetime.value_or(settings_.startLifetime);
    p.remaining = p.lifetime;
    if (p.lifetime > 0) {
        p.sizeRate = p.size * (settings_.endSize - 1) / p.lifetime;
        p.alphaRate = p.color.a * (settings_.endAlpha - 1) / p.lifetime;
    }
    runtime_.particles.push_back(p);
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    const float dt = eng::Time::DeltaTime();
    Simulate(dt);
    if (runtime_.playing) EmitFromRate(dt);
}

void ParticleSystem::Simulate(float dt) {
    const Vec3 gravity = kGravity * settings_.gravityModifier;
    for (Particle& p : runtime_.particles) {
        p.remaining -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.size += p.sizeRate * dt;
        p.color.a += p.alphaRate * dt;
    }
    // The dead go by swapping the last one in, so a frame moves only as many particles as died
    // (the oldest, at the front, would otherwise shift every other one down).
    auto& live = runtime_.particles;
    for (size_t i = 0; i < live.size();) {
        if (live[i].remaining > 0) {
            ++i;
            continue;
        }
        live[i] = live.back();
        live.pop_back();
    }
}

void ParticleSystem::EmitFromRate(float dt) {
    float span = dt;
    if (!settings_.looping) {
        span = std::min(dt, std::max(settings_.duration - runtime_.time, 0.0f));
    }
    runtime_.time += dt;
    if (settings_.looping && settings_.duration > 0) {
        while (runtime_.time >= settings_.duration)
            runtime_.time -= settings_.duration;
    }
    if (emission_) {
        runtime_.emitCarry += settings_.rateOverTime * span;
        const int whole = static_cast<int>(runtime_.emitCarry);
        runtime_.emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    // A one-shot system stops once its duration has run.
    if (!settings_.looping && runtime_.time >= settings_.duration) runtime_.playing = false;
}

}  // namespace eng
