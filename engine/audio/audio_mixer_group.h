#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace eng {

class AudioMixer;

// One bus of a mixer. Its level is an attenuation in dB; a group's gain is its own level times
// its parents' levels. Owned by its mixer; sources keep a Handle to their output group.
class AudioMixerGroup : public Object {
public:
    // The attenuation range; the floor means silence.
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    AudioMixerGroup(std::string name, Handle<AudioMixer> mixer, Handle<AudioMixerGroup> parent);

    const std::string& Name() const { return name_; }
    Handle<AudioMixer> Mixer() const { return mixer_; }
    Handle<AudioMixerGroup> Parent() const { return parent_; }

    float VolumeDb() const { return volumeDb_; }
    // Clamped to kMinDb..kMaxDb.
    void SetVolumeDb(float dB);
    // The linear gain of this group and all its parents: 10^(dB/20) each, 0 at the floor.
    float Gain() const;

private:
    std::string name_;
    Handle<AudioMixer> mixer_;
    Handle<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
};

}  // namespace eng
