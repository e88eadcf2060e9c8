#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/audio/audio_mixer_group.h"

namespace eng {

// A mixer asset: a tree of groups under "Master", and float parameters exposed by name, each
// bound to one group's level in dB. Game code switches groups through the exposed names.
class AudioMixer : public Asset {
public:
    explicit AudioMixer(std::string name = "Mixer");
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& Master() const { return *groups_.front(); }
    // A new group under `parent` (Master when null). A second group of the same name is refused
    // (logged) and the existing one returned.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    // Null when the mixer has no group of that name.
    AudioMixerGroup* FindGroup(std::string_view name) const;

    // Binds `parameter` to `group`'s level. Refused (logged) for a group of another mixer.
    void ExposeVolume(std::string parameter, AudioMixerGroup& group);
    // False (and a logged warning) when nothing is exposed under that name. dB is clamped to the
    // group's range.
    bool SetFloat(std::string_view parameter, float dB);
    // False (and a logged warning, `out` untouched) when nothing is exposed under that name.
    bool GetFloat(std::string_view parameter, float& out) const;

private:
    AudioMixerGroup* Exposed(std::string_view parameter) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Handle<AudioMixerGroup>, std::less<>> exposed_;
};

}  // namespace eng
