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

// A sinusoid sampled at the clips' rate, turned on by a fixed angle a sample: a few
// multiplications where a sine costs far more, and the clips are made at every start of the game
// (a sine for each part of each sample held every start up). Over a second it strays from the
// exact sine by far less than a float can show.
class Phasor {
public:
    Phasor(double cyclesPerSecond, double phase)
        : cos_(std::cos(phase)),
          sin_(std::sin(phase)),
          stepCos_(std::cos(kTwoPi * cyclesPerSecond / kRate)),
          stepSin_(std::sin(kTwoPi * cyclesPerSecond / kRate)) {}
    double Sin() const { return sin_; }
    double Cos() const { return cos_; }
    void Advance() {
        const double c = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = c;
    }

private:
    double cos_, sin_, stepCos_, stepSin_;
};

// One second of the engine at `rpm`: the firing note with its harmonics, the once-a-turn
// unevenness of the cylinders that gives a V8 its burble, and exhaust rush pulsing with each
// firing. Every part is a whole number of cycles a second.
Samples EngineNote(float rpm, uint32_t seed) {
    const double firing = std::round(rpm / 60.0 * kFiringsPerTurn);
    const double turn = firing / kFiringsPerTurn;
    const Samples rush = LoopedNoise(kRate, 0.25f, seed);
    Noise phases(seed * 7 + 1);
    // The harmonics as phasors side by side, each as long as its level, so one loop turns them
    // all on a sample and their sines add up to the note.
    constexpr int kHarmonics = 18;
    double re[kHarmonics], im[kHarmonics], stepRe[kHarmonics], stepIm[kHarmonics];
    for (int k = 0; k < kHarmonics; ++k) {
        const double phase = (phases.Next() + 1) * kTwoPi / 2;
        const double level = 1 / std::pow(k + 1, 1.1);
        const double step = kTwoPi * (k + 1) * firing / kRate;
        re[k] = level * std::cos(phase);
        im[k] = level * std::sin(phase);
        stepRe[k] = std::cos(step);
        stepIm[k] = std::sin(step);
    }
    Phasor once(turn, 0), twice(2 * turn, 1.3), pulse(firing, 0);
    Samples s(kRate);
    for (int i = 0; i < kRate; ++i) {
        double v = 0;
        for (int k = 0; k < kHarmonics; ++k)
            v += im[k];
        for (int k = 0; k < kHarmonics; ++k) {
            const double turned = re[k] * stepRe[k] - im[k] * stepIm[k];
            im[k] = im[k] * stepRe[k] + re[k] * stepIm[k];
            re[k] = turned;
        }
        v += 0.45 * once.Sin() + 0.25 * twice.Sin();
        v += 0.6 * rush[static_cast<size_t>(i)] * (0.5 + 0.5 * pulse.Cos());
        once.Advance();
        twice.Advance();
        pulse.Advance();
        s[static_cast<size_t>(i)] = static_cast<float>(v);
    }
    Normalise(s, kPeak);
    return s;
}

// The straight-cut reverse gear's whine.
Samples ReverseWhine() {
    Phasor first(700, 0), second(1400, 0), third(2100, 0);
    Samples s(kRate);
    for (float& v : s) {
        v = static_cast<float>(first.Sin() + 0.4 * second.Sin() + 0.2 * third.Sin());
        first.Advance();
        second.Advance();
        third.Advance();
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
    Phasor pulls(6, 0), buzz(120, 0), overtone(240, 0);
    Samples s(kRate);
    for (int i = 0; i < kRate; ++i) {
        const double lift = 0.5 + 0.5 * pulls.Sin();
        const double pull = lift * lift * lift;
        s[static_cast<size_t>(i)] = static_cast<float>(
            pull * (buzz.Sin() + 0.5 * overtone.Sin() + 0.7 * grit[static_cast<size_t>(i)]));
        pulls.Advance();
        buzz.Advance();
        overtone.Advance();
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
