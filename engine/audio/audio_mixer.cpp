/*
 * Holds a tree of named groups and a table that maps parameter names to group volumes. Groups are
 * added under an existing one or under Master, then exposed by name; SetFloat and GetFloat reach a
 * group only through that table. Misuse is logged and answered with a fallback or false rather
 * than an exception.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace eng {

AudioMixer::AudioMixer(std::string name) : Asset(std::move(name)) {
    groups_.push_back(std::make_unique<AudioMixerGroup>("Master", Handle<AudioMixer>(this),
                                                        Handle<AudioMixerGroup>()));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // Names stay unique within the mixer, which lets FindGroup stop at its first match. The
    // existing group keeps its place, and the requested parent is ignored.
    if (AudioMixerGroup* existing = FindGroup(name)) {
        Log::Error(fmt::format("Mixer '{}' already has a group '{}'", Name(), name));
        return *existing;
    }
    if (parent != nullptr && parent->Mixer().Get() != this) {
        Log::Error(
            fmt::format("Mixer '{}': group '{}' cannot hang under a group of another mixer; "
                        "it goes under Master",
                        Name(), name));
        parent = nullptr;
    }
    AudioMixerGroup* under = parent != nullptr ? parent : &Master();
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), Handle<AudioMixer>(this),
                                                        Handle<AudioMixerGroup>(under)));
    // Groups are held by pointer, so this reference stays valid as more are added.
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->Name() == name) return g.get();
    }
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, AudioMixerGroup& group) {
    if (group.Mixer().Get() != this) {
        Log::Error(fmt::format("Mixer '{}' cannot expose '{}' on group '{}' of another mixer",
                               Name(), parameter, group.Name()));
        return;
    }
    // Exposing a name again redirects it to the new group; one group may have several names.
    exposed_[std::move(parameter)] = Handle<AudioMixerGroup>(&group);
}

AudioMixerGroup* AudioMixer::Exposed(std::string_view parameter) const {
    const auto it = exposed_.find(parameter);
    AudioMixerGroup* group = it != exposed_.end() ? it->second.Get() : nullptr;
    // An unknown name and an emptied handle are treated alike.
    if (group == nullptr) {
        Log::Warning(fmt::format("Mixer '{}' has no exposed parameter '{}'", Name(), parameter));
    }
    return group;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    AudioMixerGroup* group = Exposed(parameter);
    if (group == nullptr) return false;
    // NaN is stopped here so that it cannot reach the group's volume; infinities are passed on.
    if (std::isnan(dB)) {
        Log::Error(fmt::format("Mixer '{}': '{}' cannot be set to NaN dB", Name(), parameter));
        return false;
    }
    group->SetVolumeDb(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& out) const {
    const AudioMixerGroup* group = Exposed(parameter);
    // On failure `out` is left untouched, so a caller's default survives.
    if (group == nullptr) return false;
    out = group->VolumeDb();
    return true;
}

}  // namespace eng
