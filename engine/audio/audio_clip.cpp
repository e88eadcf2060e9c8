/*
 * Builds clips from ready samples or from a function of time, with Synthesize ending in the
 * constructor that checks the shape and works out the length.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace eng {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Asset(std::move(name)) {
    // The channel test comes first, so the remainder never divides by zero. A refused clip keeps
    // the defaults: no samples and length 0.
    if (frequency < 1 || channels < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error(
            fmt::format("Audio clip '{}': {} samples cannot make {} channel(s) at {} Hz; "
                        "the clip is empty",
                        Name(), samples.size(), channels, frequency));
        return;
    }
    frequency_ = frequency;
    channels_ = channels;
    samples_ = std::move(samples);
    frames_ = static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
    // 88200 samples in 2 channels at 44100 Hz are 44100 frames, so 1 second.
    length_ = static_cast<float>(static_cast<double>(frames_) / frequency_);
}

AudioClip AudioClip::Synthesize(std::string name, float seconds,
                                const std::function<float(float)>& fn, int frequency) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0.0f) || frequency < 1) {
        Log::Error(fmt::format("Audio clip '{}': cannot synthesize {} s at {} Hz", name, seconds,
                               frequency));
        return AudioClip(std::move(name), kDefaultFrequency, 1, {});
    }
    const auto count = static_cast<size_t>(std::lround(static_cast<double>(seconds) * frequency));
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // Worked out from the index and not summed up, so rounding errors do not build up over a
        // long clip.
        const auto t = static_cast<float>(static_cast<double>(i) / frequency);
        samples[i] = Mathf::Clamp(fn(t), -1.0f, 1.0f);
    }
    return AudioClip(std::move(name), frequency, 1, std::move(samples));
}

}  // namespace eng
