#include "content/audio/engine_clips.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"

namespace content {

namespace {

constexpr int kRate = eng::AudioClip::kDefaultFrequency;
constexpr double kTwoPi = 6.283185307179586;
// A V8 fires four times a turn.
constexpr double kFiringsPerTurn = 4;
// Every clip peaks here; the sources set the loudness.
constexpr float kPeak = 0.8f;

using Samples = std::vector<float>;

// A small generator of our own, so the clips never take draws from the game's shared one.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    }

private:
    uint32_t state_;
};

void Normalise(Samples& s, float peak) {
    float top = 0;
    for (const float v : s)
        top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    for (float& v : s)
        v *= peak / top;
}

// Low-passed white noise that wraps round: filtered twice round the loop, so its end runs into
// its start.
Samples LoopedNoise(size_t count, float smoothing, uint32_t seed) {
    Noise noise(seed);
    Samples white(count);
    for (float& v : white)
        v = noise.Next();
    Samples out(count);
    float y = 0;
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < count; ++i) {
            y += (white[i] - y) * smoothing;
            out[i] = y;
        }
    }
    return out;
}

// One second of the engine at `rpm`: the firing note with its harmonics, the once-a-turn
// unevenness of the cylinders that gives a V8 its burble, and exhaust rush pulsing with each
// firing. Every part is a whole number of cycles a second.
Samples EngineNote(float rpm, uint32_t seed) {
    const double firing = std::round(rpm / 60.0 * kFiringsPerTurn);
    const double turn = firing / kFiringsPerTurn;
    const Samples rush = LoopedNoise(kRate, 0.25f, seed);
    Noise phases(seed * 7 + 1);
    constexpr int kHarmonics = 18;
    double phase[kHarmonics];
    double level[kHarmonics];
    for (int k = 0; k < kHarmonics; ++k) {
        phase[k] = (phases.Next() + 1) * kTwoPi / 2;
        level[k] = 1 / std::pow(k + 1, 1.1);
    }
    Samples s(kRate);
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < kHarmonics; ++k)
            v += std::sin(kTwoPi * (k + 1) * firing * t + phase[k]) * level[k];
        v += 0.45 * std::sin(kTwoPi * turn * t) + 0.25 * std::sin(kTwoPi * 2 * turn * t + 1.3);
        const double pulse = 0.5 + 0.5 * std::cos(kTwoPi * firing * t);
        v += 0.6 * rush[static_cast<size_t>(i)] * pulse;
        s[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    Normalise(s, kPeak);
    return s;
}

// The straight-cut reverse gear's whine.
Samples ReverseWhine() {
    Samples s(kRate);
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[static_cast<size_t>(i)] =
            static_cast<float>(std::sin(kTwoPi * 700 * t) + 0.4 * std::sin(kTwoPi * 1400 * t) +
                               0.2 * std::sin(kTwoPi * 2100 * t));
    }
    Normalise(s, kPeak);
    return s;
}

// The dump valve: a short hiss of air with a thump at its start.
Samples TurboDump() {
    const size_t count = kRate / 2;
    const Samples hiss = LoopedNoise(count, 0.6f, 97);
    Samples s(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.004);
        const double air = hiss[i] * std::exp(-t / 0.09) * attack;
        const double thump = std::sin(kTwoPi * 70 * t) * std::exp(-t / 0.035) * attack;
        s[i] = static_cast<float>(air + 0.8 * thump);
    }
    Normalise(s, kPeak);
    return s;
}

// The starter turning a stalled engine over, six pulls a second.
Samples EngineStall() {
    const Samples grit = LoopedNoise(kRate, 0.3f, 41);
    Samples s(kRate);
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pull = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 6 * t), 3);
        const double buzz = std::sin(kTwoPi * 120 * t) + 0.5 * std::sin(kTwoPi * 240 * t);
        s[static_cast<size_t>(i)] =
            static_cast<float>(pull * (buzz + 0.7 * grit[static_cast<size_t>(i)]));
    }
    Normalise(s, kPeak);
    return s;
}

struct Bank {
    std::vector<Samples> notes;
    Samples whine, dump, stall;
};

// Worked out once per process; a run registers copies.
const Bank& Made() {
    static const Bank bank = [] {
        Bank b;
        uint32_t seed = 11;
        for (const float rpm : kEngineNoteRpms)
            b.notes.push_back(EngineNote(rpm, seed++));
        b.whine = ReverseWhine();
        b.dump = TurboDump();
        b.stall = EngineStall();
        return b;
    }();
    return bank;
}

std::string NotePath(float rpm) {
    return fmt::format("Sounds/EngineNote{}", static_cast<int>(rpm));
}

void Register(std::string_view path, const Samples& samples) {
    const std::string name(path.substr(path.rfind('/') + 1));
    eng::Assets::CreateData<eng::AudioClip>(path, name, kRate, 1, samples);
}

}  // namespace

void RegisterEngineClips() {
    if (eng::Assets::HasData(kNoneClip)) return;
    const Bank& bank = Made();
    for (size_t i = 0; i < bank.notes.size(); ++i)
        Register(NotePath(kEngineNoteRpms[i]), bank.notes[i]);
    Register(kReverseWhineClip, bank.whine);
    Register(kTurboDumpClip, bank.dump);
    Register(kEngineStallClip, bank.stall);
    Register(kNoneClip, Samples(kRate / 10, 0.0f));
}

std::vector<eng::EngineSound::Layer> EngineNoteLayers() {
    std::vector<eng::EngineSound::Layer> layers;
    for (const float rpm : kEngineNoteRpms) {
        const std::string path = NotePath(rpm);
        if (eng::Assets::HasData(path))
            layers.push_back({eng::Assets::Load<eng::AudioClip>(path), rpm});
    }
    return layers;
}

}  // namespace content
