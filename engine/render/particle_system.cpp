/*
 * Emits particles and retires them on the system's own clock, without moving them frame by frame.
 * Spawn stores birth values and rates of change, StateOf works out the present state from the age,
 * and Simulate only advances the clock and removes the dead. The particle and death lists run in
 * parallel, so whatever adds, drops or moves an entry must do so in both. Update simulates before
 * it emits, so particles from the rate start at age zero.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {
namespace {

constexpr Vec3 kGravity{0, -9.81f, 0};

}  // namespace

void ParticleSystem::Awake() {
    Reserve();
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::SetSettings(const Settings& settings) {
    settings_ = settings;
    Reserve();
}

void ParticleSystem::Reserve() {
    // A negative maximum counts as zero, since the cast to size_t would otherwise make it huge.
    const size_t max = static_cast<size_t>(std::max(settings_.maxParticles, 0));
    if (runtime_.particles.size() > max) {
        runtime_.particles.resize(max);
        runtime_.deaths.resize(max);
    }
    runtime_.particles.reserve(max);
    runtime_.deaths.reserve(max);
}

void ParticleSystem::Play() {
    // Calling Play while already playing doesn't restart the duration. Live particles and the
    // clock are kept either way.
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
    runtime_.deaths.clear();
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
    // The transform is only read when the caller leaves a value to it: it costs a quaternion.
    p.origin = params.position ? *params.position : t.Position();
    p.velocity = params.velocity ? *params.velocity : t.Forward() * settings_.startSpeed;
    p.color = params.startColor.value_or(settings_.startColor);
    p.size = params.startSize.value_or(settings_.startSize);
    p.lifetime = params.startLifetime.value_or(settings_.startLifetime);
    p.born = runtime_.clock;
    // Without a positive lifetime the rates stay 0, which avoids dividing by zero. Size 2 with
    // endSize 0.5 over 4 seconds gives -0.25 per second, reaching 1 at death.
    if (p.lifetime > 0) {
        p.sizeRate = p.size * (settings_.endSize - 1) / p.lifetime;
        p.alphaRate = p.color.a * (settings_.endAlpha - 1) / p.lifetime;
    }
    runtime_.particles.push_back(p);
    runtime_.deaths.push_back(p.born + p.lifetime);
}

void ParticleSystem::Update() {
    if (!IsAlive()) return;
    const float dt = eng::Time::DeltaTime();
    Simulate(dt);
    if (runtime_.playing) EmitFromRate(dt);
}

void ParticleSystem::Simulate(float dt) {
    runtime_.clock += dt;
    const double now = runtime_.clock;
    // The dead go by swapping the last one in (not yet looked at, so it is looked at in its new
    // place), so a frame shifts only as many particles as died.
    auto& live = runtime_.particles;
    auto& deaths = runtime_.deaths;
    size_t count = deaths.size();
    for (size_t i = 0; i < count;) {
        if (deaths[i] > now) {
            ++i;
            continue;
        }
        // With deaths 1, 5, 2, 6 at time 3, the 6 replaces the 1 and the 2 is cut off, leaving 6,
        // 5. Order is not kept.
        --count;
        deaths[i] = deaths[count];
        live[i] = live[count];
    }
    deaths.resize(count);
    live.resize(count);
}

float ParticleSystem::AgeOf(const Particle& particle) const {
    return static_cast<float>(runtime_.clock - particle.born);
}

ParticleState ParticleSystem::StateOf(const Particle& particle) const {
    const float age = AgeOf(particle);
    const Vec3 gravity = kGravity * settings_.gravityModifier;
    ParticleState now;
    // Solved directly from the age, so the path doesn't depend on the frame rate.
    now.position = particle.origin + particle.velocity * age + gravity * (0.5f * age * age);
    now.velocity = particle.velocity + gravity * age;
    now.color = particle.color;
    now.color.a += particle.alphaRate * age;
    now.size = particle.size + particle.sizeRate * age;
    return now;
}

void ParticleSystem::EmitFromRate(float dt) {
    float span = dt;
    if (!settings_.looping) {
        // Only the part of the frame inside the duration emits: at 4.9 of 5 seconds, a 0.2 second
        // frame counts as 0.1.
        span = std::min(dt, std::max(settings_.duration - runtime_.time, 0.0f));
    }
    runtime_.time += dt;
    // A zero duration must skip the loop, which would never end.
    if (settings_.looping && settings_.duration > 0) {
        while (runtime_.time >= settings_.duration)
            runtime_.time -= settings_.duration;
    }
    if (emission_) {
        // The fraction carries over: at 10 per second and 0.016 second frames, the seventh frame
        // reaches 1.12, emits one and keeps 0.12.
        runtime_.emitCarry += settings_.rateOverTime * span;
        const int whole = static_cast<int>(runtime_.emitCarry);
        runtime_.emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    // A one-shot system stops once its duration has run.
    if (!settings_.looping && runtime_.time >= settings_.duration) runtime_.playing = false;
}

}  // namespace eng
