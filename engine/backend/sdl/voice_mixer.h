#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/audio/audio_system.h"

namespace eng {

// Mixes the audio model's voices into interleaved stereo floats. Each play keeps its own cursor,
// so playback is continuous across frames; the cursor follows the model's time again when the two
// drift apart by more than a jump (the game set the time).
class VoiceMixer {
public:
    static constexpr double kResyncSeconds = 0.25;

    explicit VoiceMixer(int sampleRate) : sampleRate_(sampleRate) {}

    // Overwrites `out` (frames x 2 samples) with the sum of the voices.
    void Mix(std::span<const Voice> voices, std::span<float> out);

private:
    void MixVoice(const Voice& voice, double& cursor, std::span<float> out) const;

    int sampleRate_;
    std::unordered_map<uint64_t, double> cursors_;  // seconds into the clip, per play
    std::unordered_map<uint64_t, double> next_;
};

}  // namespace eng
