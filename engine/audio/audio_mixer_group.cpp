/*
 * Holds one mixer group's level in dB and works out the linear gain it shares with its ancestors.
 */
#include "engine/audio/audio_mixer_group.h"

#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace eng {

AudioMixerGroup::AudioMixerGroup(std::string name, Handle<AudioMixer> mixer,
                                 Handle<AudioMixerGroup> parent)
    : name_(std::move(name)), mixer_(mixer), parent_(parent) {}

void AudioMixerGroup::SetVolumeDb(float dB) {
    volumeDb_ = Mathf::Clamp(dB, kMinDb, kMaxDb);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_.Get()) {
        // The floor is "off", not a very quiet level.
        if (g->volumeDb_ <= kMinDb) return 0.0f;
        // Every 20 dB is a factor of ten, so -20 dB under a -20 dB parent gives 0.1 * 0.1 = 0.01.
        gain *= std::pow(10.0f, g->volumeDb_ / 20.0f);
    }
    return gain;
}

}  // namespace eng
