/*
 * Sums voices into a stereo buffer, resampling each clip to the output rate as it goes. Mix clears
 * the buffer and picks a start position for each voice, from its remembered cursor or the model's
 * time; MixVoice then adds the samples and moves that cursor on for the next call.
 */
#include "engine/backend/sdl/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// One channel of a clip at a fractional frame, linearly interpolated.
float SampleAt(const AudioClip& clip, double frame, int channel, bool loop) {
    const int frames = clip.SampleCount();
    const int channels = clip.Channels();
    const auto i0 = static_cast<int>(frame);
    int i1 = i0 + 1;
    // The last frame blends into frame 0 in a loop and into itself in a one-shot, so i1 stays
    // inside the clip.
    if (i1 >= frames) i1 = loop ? 0 : frames - 1;
    const float t = static_cast<float>(frame - i0);
    const auto& s = clip.Samples();
    const float a = s[static_cast<size_t>(i0 * channels + channel)];
    const float b = s[static_cast<size_t>(i1 * channels + channel)];
    return a + (b - a) * t;
}

}  // namespace

void VoiceMixer::Mix(std::span<const Voice> voices, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    next_.clear();
    for (const Voice& voice : voices) {
        if (voice.clip == nullptr || voice.clip->SampleCount() == 0) continue;
        const auto it = cursors_.find(voice.id);
        double cursor = it != cursors_.end() ? it->second : voice.time;
        const double length = voice.clip->Length();
        double drift = std::abs(cursor - voice.time);
        if (voice.loop && length > 0) {
            // Around a loop the two may sit either side of the seam.
            drift = std::fmod(drift, length);
            // For a 2 s loop with the cursor at 1.95 and the model at 0.05, the raw drift of 1.9
            // becomes 0.1, so the cursor is kept.
            drift = std::min(drift, length - drift);
        }
        if (drift > kResyncSeconds) cursor = voice.time;
        MixVoice(voice, cursor, out);
        next_[voice.id] = cursor;
    }
    // Only voices mixed in this call are in next_, so the swap forgets the cursors of plays that
    // ended or were skipped.
    cursors_.swap(next_);
}

void VoiceMixer::MixVoice(const Voice& voice, double& cursor, std::span<float> out) const {
    const AudioClip& clip = *voice.clip;
    const double frames = clip.SampleCount();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves 0.5 frame at a time into
    // 44100 Hz output.
    const double step = voice.pitch * clip.Frequency() / sampleRate_;
    double frame = cursor * clip.Frequency();
    // Balance rather than a constant-power law: a centred 2-D sound plays at full level in both.
    const float left = voice.gain * std::min(1.0f, 1.0f - voice.pan);
    const float right = voice.gain * std::min(1.0f, 1.0f + voice.pan);
    const int last = clip.Channels() > 1 ? 1 : 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        if (frame >= frames) {
            if (!voice.loop) break;
            frame = std::fmod(frame, frames);
        }
        out[i] += SampleAt(clip, frame, 0, voice.loop) * left;
        out[i + 1] += SampleAt(clip, frame, last, voice.loop) * right;
        frame += step;
    }
    cursor = frame / clip.Frequency();
}

}  // namespace eng
