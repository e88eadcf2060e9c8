/*
 * Keeps the registered sources and listeners and works out what a mixer should render for each
 * play. After the late updates every source is advanced by the frame's unscaled time;
 * PlayingVoices then rebuilds one shared list, combining volume, group gain, distance falloff and
 * pan as heard from the active listener. Both lists hold handles, and those that no longer resolve
 * are skipped. The listener's paused flag stops the clocks and empties the voice list alike.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace eng {
namespace {

// A source listed twice would be advanced twice per frame and would give two voices for each play.
template <class T>
void AddOnce(std::vector<Handle<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), Handle<T>(&item)) == list.end())
        list.emplace_back(&item);
}

// Dead handles go at the same time. The order of the rest is kept, which matters for listeners
// because ActiveListener takes the first enabled one.
template <class T>
void RemoveAndPrune(std::vector<Handle<T>>& list, const T& item) {
    std::erase_if(list, [&](const Handle<T>& h) { return !h || h.Get() == &item; });
}

// Inverse-distance rolloff: full level inside the minimum distance, no further fall beyond the
// maximum.
float DistanceAttenuation(const AudioSource& source, float distance) {
    const float d = Mathf::Clamp(distance, source.MinDistance(), source.MaxDistance());
    // With a minimum of 2 and a maximum of 10, distance 4 gives 0.5 and anything past 10 gives
    // 0.2. The test on d avoids 0 / 0 when the minimum is 0.
    return d > 0.0f ? Mathf::Min(1.0f, source.MinDistance() / d) : 1.0f;
}

// The defaults, full level and centred, are what a 2-D source or a scene without a listener gets.
struct Spatial {
    float attenuation = 1;
    float pan = 0;
};

Spatial SpatialOf(const AudioSource& source, const AudioListener* listener) {
    const float blend = source.SpatialBlend();
    if (listener == nullptr || blend <= 0.0f) return {};
    const Transform& ear = listener->GetTransform();
    const Vec3 offset = source.GetTransform().Position() - ear.Position();
    const float distance = offset.Magnitude();
    // 1 is directly to the right, 0 straight ahead or behind. At zero distance there is no
    // direction to divide out, so the sound stays centred.
    const float side = distance > 0.0f ? Vec3::Dot(offset / distance, ear.Right()) : 0.0f;
    const float attenuation = DistanceAttenuation(source, distance);
    // Half blend with an attenuation of 0.2 gives 0.6 and half the pan.
    return {Mathf::Lerp(1.0f, attenuation, blend), side * blend};
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    return Engine::GetOrAddSystem<AudioSystem>();
}

void AudioSystem::Register(AudioSource& source) {
    AddOnce(sources_, source);
}
void AudioSystem::Unregister(const AudioSource& source) {
    RemoveAndPrune(sources_, source);
}
void AudioSystem::Register(AudioListener& listener) {
    AddOnce(listeners_, listener);
}
void AudioSystem::Unregister(const AudioListener& listener) {
    RemoveAndPrune(listeners_, listener);
}

void AudioSystem::AfterLateUpdate() {
    if (listenerPaused) return;
    const float step = Time::UnscaledDeltaTime();
    for (const Handle<AudioSource>& h : sources_) {
        if (AudioSource* source = h.Get()) source->Advance(step);
    }
}

AudioListener* AudioSystem::ActiveListener() const {
    for (const Handle<AudioListener>& h : listeners_) {
        if (AudioListener* l = h.Get(); l != nullptr && l->IsActiveAndEnabled()) return l;
    }
    return nullptr;
}

const std::vector<Voice>& AudioSystem::PlayingVoices() {
    // Clearing keeps the capacity. The caller's reference sees the same vector, so its contents
    // last only until the next call.
    voices_.clear();
    if (listenerPaused) return voices_;
    const AudioListener* listener = ActiveListener();
    for (const Handle<AudioSource>& h : sources_) {
        if (const AudioSource* source = h.Get(); source != nullptr && source->IsPlaying()) {
            AddVoices(*source, listener);
        }
    }
    return voices_;
}

void AudioSystem::AddVoices(const AudioSource& source, const AudioListener* listener) {
    const AudioMixerGroup* group = source.OutputGroup().Get();
    const float groupGain = group != nullptr ? group->Gain() : 1.0f;
    const Spatial spatial = SpatialOf(source, listener);
    for (const AudioSource::Playback& play : source.Plays()) {
        Voice v;
        v.clip = play.clip.Get();
        if (v.clip == nullptr) continue;
        v.id = play.id;
        v.time = play.time;
        v.pitch = source.Pitch();
        v.loop = play.main && source.Loop();
        v.sourceVolume = source.Volume() * play.volumeScale;
        v.groupGain = groupGain;
        v.listenerVolume = listenerVolume;
        v.attenuation = spatial.attenuation;
        v.pan = spatial.pan;
        // Muting zeroes only the final gain; the voice stays listed and its parts keep their
        // values. Unmuted, 0.25 source volume * 1 group * 0.8 listener * 0.5 attenuation gives
        // 0.1.
        v.gain = source.Mute() ? 0.0f
                               : v.sourceVolume * groupGain * listenerVolume * spatial.attenuation;
        voices_.push_back(v);
    }
}

}  // namespace eng
