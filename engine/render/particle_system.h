#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace eng {

// A particle as it was born. It flies on its own from there, so where it is and how it looks
// now follow from its age (ParticleSystem::StateOf); a frame only finds the ones whose time is up.
struct Particle {
    Vec3 origin;  // world space
    Vec3 velocity;
    Color color = Color::White();
    float size = 1;
    float lifetime = 1;  // seconds it lives in all
    double born = 0;     // on its system's clock
    // How fast its size and alpha change, per second, to reach their end values as it dies.
    float sizeRate = 0;
    float alphaRate = 0;
};

// A particle as it is now.
struct ParticleState {
    Vec3 position;  // world space
    Vec3 velocity;
    Color color;
    float size = 1;
};

// Overrides for Emit: what is set replaces the system's start value for those particles.
struct EmitParams {
    std::optional<Vec3> position;  // world space; default the system's position
    std::optional<Vec3> velocity;
    std::optional<Color> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
};

// A simple particle emitter and simulation. While playing and with emission on it emits
// `rateOverTime` particles per second (for `duration` seconds, or for ever when looping); Emit adds
// particles at once, also while stopped. Live particles move with their velocity plus gravity x
// `gravityModifier`, grow or shrink and fade from their start size and alpha to those times
// `endSize` and `endAlpha` over their life, and die at the end of it, playing or not. Storage is
// reserved for `maxParticles`, so emitting and simulating never allocate; emits beyond it are
// dropped.
class ParticleSystem final : public Component {
public:
    struct Settings {
        float duration = 5;
        bool looping = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;  // along the transform's forward axis
        float startSize = 1;
        Color startColor = Color::White();
        float gravityModifier = 0;
        float endSize = 1;   // size at the end of a particle's life, as a share of its start
        float endAlpha = 1;  // the same for its alpha
        float rateOverTime = 10;
        int maxParticles = 1000;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings settings) : settings_(settings) {}

    void Awake() override;
    void Update() override;

    const Settings& GetSettings() const { return settings_; }
    // Changing maxParticles re-reserves storage (and drops particles beyond the new maximum).
    void SetSettings(const Settings& settings);
    float Duration() const { return settings_.duration; }

    void Play();
    // Stops emitting; live particles go on until they die unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return runtime_.playing; }
    // Playing or holding live particles.
    bool IsAlive() const { return runtime_.playing || !runtime_.particles.empty(); }
    // Seconds since Play (wrapping each duration when looping).
    float Time() const { return runtime_.time; }

    bool EmissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool enabled) { emission_ = enabled; }

    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    std::span<const Particle> Particles() const { return runtime_.particles; }
    // Seconds since it was born, and how it is at that age.
    float AgeOf(const Particle& particle) const;
    ParticleState StateOf(const Particle& particle) const;
    int ParticleCount() const { return static_cast<int>(runtime_.particles.size()); }

private:
    void Simulate(float dt);
    void EmitFromRate(float dt);
    void Spawn(const EmitParams& params);
    // Room for maxParticles, dropping any beyond it.
    void Reserve();

    Settings settings_;
    bool emission_ = true;
    // A copy starts with no particles and not playing.
    struct Runtime {
        std::vector<Particle> particles;
        // When each particle dies, beside it, so a frame reads only these.
        std::vector<double> deaths;
        double clock = 0;  // seconds this system has simulated
        bool playing = false;
        float time = 0;
        float emitCarry = 0;  // fraction of a particle owed by the rate
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
