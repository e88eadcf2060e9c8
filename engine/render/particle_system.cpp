#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {
namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), settings_(other.settings_), emission_(other.emission_) {}

void ParticleSystem::Awake() {
    particles_.reserve(static_cast<size_t>(std::max(settings_.maxParticles, 0)));
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::SetSettings(const Settings& settings) {
    settings_ = settings;
    const size_t max = static_cast<size_t>(std::max(settings_.maxParticles, 0));
    if (particles_.size() > max) particles_.resize(max);
    particles_.reserve(max);
}

void ParticleSystem::Play() {
    if (!playing_) {
        time_ = 0;
        emitCarry_ = 0;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Emit(EmitParams{}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i)
        Spawn(params);
}

void ParticleSystem::Spawn(const EmitParams& params) {
    if (particles_.size() >= static_cast<size_t>(std::max(settings_.maxParticles, 0))) return;
    const Transform& t = GetTransform();
    Particle p;
    p.position = params.position.value_or(t.Position());
    p.velocity = params.velocity.value_or(t.Forward() * settings_.startSpeed);
    p.color = params.startColor.value_or(settings_.startColor);
    p.size = params.startSize.value_or(settings_.startSize);
    p.lifetime = params.startLifetime.value_or(settings_.startLifetime);
    p.remaining = p.lifetime;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    const float dt = eng::Time::DeltaTime();
    Simulate(dt);
    if (playing_) EmitFromRate(dt);
}

void ParticleSystem::Simulate(float dt) {
    const Vec3 gravity = kGravity * settings_.gravityModifier;
    for (Particle& p : particles_) {
        p.remaining -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remaining <= 0; });
}

void ParticleSystem::EmitFromRate(float dt) {
    float span = dt;
    if (!settings_.looping) {
        span = std::min(dt, std::max(settings_.duration - time_, 0.0f));
    }
    time_ += dt;
    if (settings_.looping && settings_.duration > 0) {
        while (time_ >= settings_.duration)
            time_ -= settings_.duration;
    }
    if (emission_) {
        emitCarry_ += settings_.rateOverTime * span;
        const int whole = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
    // A one-shot system stops once its duration has run.
    if (!settings_.looping && time_ >= settings_.duration) playing_ = false;
}

}  // namespace eng
