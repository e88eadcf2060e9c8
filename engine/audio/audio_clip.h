#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace eng {

// A sound as float samples, interleaved by channel. Clips are data assets: content creates them
// once per run (`Assets::CreateData<AudioClip>(path, AudioClip::Synthesize(...))`) and sources
// keep handles to them.
class AudioClip : public Asset {
public:
    static constexpr int kDefaultFrequency = 44100;

    AudioClip() = default;
    // Bad shapes (frequency or channels below 1, a sample count that is not a whole number of
    // frames) are logged and give an empty clip.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // A mono clip of `seconds` whose sample at time t (seconds) is fn(t), clamped to -1..1.
    static AudioClip Synthesize(std::string name, float seconds,
                                const std::function<float(float)>& fn,
                                int frequency = kDefaultFrequency);

    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    // Frames: one sample per channel.
    int SampleCount() const { return frames_; }
    // Seconds; asked for by every playing source every frame, so worked out once (a clip does
    // not change once made).
    float Length() const { return length_; }
    const std::vector<float>& Samples() const { return samples_; }

private:
    int frequency_ = kDefaultFrequency;
    int channels_ = 1;
    std::vector<float> samples_;
    int frames_ = 0;
    float length_ = 0;
};

}  // namespace eng
