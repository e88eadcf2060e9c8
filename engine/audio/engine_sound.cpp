/*
 * Plays an engine as looping sources, one per rpm layer, plus a last one for the reversing whine.
 * Awake makes and sets up the sources; LateUpdate then eases a common level towards TargetLevel,
 * shares it among the layers by LayerWeight and hands volume and pitch to Sound, which starts,
 * pauses or resumes each source. The layers must be in rising order of rpm.
 */
#include "engine/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace eng {

namespace {

constexpr float kMaxPitch = 3.0f;
constexpr float kMinPitch = 0.05f;
// The whine's pitch at a standstill and at the top speed.
constexpr float kWhineLowPitch = 0.4f;
constexpr float kWhineHighPitch = 2.0f;
// Reversing this fast (m/s) gives the whole whine.
constexpr float kWhineFullSpeed = 4.0f;

// A layer at 2000 rpm heard at 3000 plays at 1.5. The lower bound on layerRpm avoids dividing by
// zero.
float Pitch(float rpm, float layerRpm) {
    return Mathf::Clamp(rpm / Mathf::Max(layerRpm, 1.0f), kMinPitch, kMaxPitch);
}

}  // namespace

AudioSource& EngineSound::MakeSource(const Handle<AudioClip>& clip) {
    auto& source = GetEntity().AddComponent<AudioSource>();
    // Sources play on awake by default; here Sound decides when a loop starts.
    source.SetPlayOnAwake(false);
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0);
    return source;
}

void EngineSound::Awake() {
    // A copy arrives with the sources of the entity it was made from; a fresh one makes them.
    const size_t wanted = layers.size() + 1;
    while (sources_.size() < wanted) {
        const size_t i = sources_.size();
        sources_.emplace_back(&MakeSource(i < layers.size() ? layers[i].clip : reverseClip));
    }
    for (const Handle<AudioSource>& h : sources_) {
        if (AudioSource* source = h.Get()) {
            source->SetOutputGroup(outputGroup);
            source->SetSpatialBlend(spatialBlend);
            source->SetMinDistance(minDistance);
        }
    }
}

void EngineSound::OnEnable() {
    // Starting from zero makes the engine fade in after each enable.
    runtime_.level = 0;
}

void EngineSound::OnDisable() {
    for (const Handle<AudioSource>& h : sources_) {
        if (AudioSource* source = h.Get()) source->Stop();
    }
}

float EngineSound::TargetLevel() const {
    if (rpm < kSilentRpm) return 0;
    const float revs = Mathf::Clamp01(rpm / Mathf::Max(maxRpm, 1.0f));
    // With volume 0.8, idleShare 0.4 and half of maxRpm this is 0.8 * 0.7 = 0.56. The shares below
    // multiply, so a shift off the throttle lowers it twice.
    float level = volume * Mathf::Lerp(idleShare, 1.0f, revs);
    if (!gasPedal) level *= offThrottleShare;
    if (shifting) level *= shiftShare;
    return level;
}

float EngineSound::LayerWeight(size_t index, float atRpm) const {
    const float here = layers[index].rpm;
    // Below the first layer and above the last there is no neighbour to fade with, so the end
    // layer plays in full.
    if (index == 0 && atRpm <= here) return 1;
    if (index + 1 == layers.size() && atRpm >= here) return 1;
    const float below = index > 0 ? layers[index - 1].rpm : here;
    const float above = index + 1 < layers.size() ? layers[index + 1].rpm : here;
    float t = 0;
    if (atRpm <= here) {
        // Also keeps two layers of equal rpm from dividing by zero.
        if (atRpm <= below || here <= below) return 0;
        t = (atRpm - below) / (here - below);
    } else {
        if (atRpm >= above || above <= here) return 0;
        t = 1 - (atRpm - here) / (above - here);
    }
    // Equal power, so the note keeps its loudness through the cross-fade: sin(t * pi / 2), near
    // enough for a fade (within 3 %) and cheap.
    return t * (1.5f - 0.5f * t * t);
}

void EngineSound::Sound(AudioSource* source, float sourceVolume, float pitch) const {
    if (source == nullptr) return;
    // A silent loop is paused, so the mixer does not work on it.
    if (sourceVolume <= 0) {
        if (source->IsPlaying()) source->Pause();
        return;
    }
    // Play would log a warning in these cases, and this runs every frame.
    if (!source->IsActiveAndEnabled() || !source->Clip()) return;
    source->SetVolume(sourceVolume);
    source->SetPitch(pitch);
    // Asked first because a paused source also reports that it is not playing, and Play would
    // restart the clip from its beginning.
    if (source->IsPaused()) {
        source->UnPause();
    } else if (!source->IsPlaying()) {
        source->Play();
    }
}

void EngineSound::LateUpdate() {
    // The step scales with volume, so a fade takes equally long at any loudness: at levelRate 4,
    // going from 0 to a volume of 0.5 moves 2 per second and takes 0.25 s.
    runtime_.level = Mathf::MoveTowards(runtime_.level, TargetLevel(),
                                        levelRate * volume * Time::UnscaledDeltaTime());
    const size_t count = std::min(layers.size(), sources_.size());
    for (size_t i = 0; i < count; ++i) {
        Sound(sources_[i].Get(), runtime_.level * LayerWeight(i, rpm), Pitch(rpm, layers[i].rpm));
    }
    // The last source is the whine only when there are more sources than layers; otherwise back()
    // would be a layer's source, or there would be none.
    if (sources_.size() <= layers.size()) return;
    const float reverseSpeed = std::fabs(speed);
    const float whine = reverseGear && reversing
                            ? reverseVolume * Mathf::Clamp01(reverseSpeed / kWhineFullSpeed)
                            : 0.0f;
    const float whinePitch =
        Mathf::Lerp(kWhineLowPitch, kWhineHighPitch, reverseSpeed / Mathf::Max(maxSpeed, 1.0f));
    Sound(sources_.back().Get(), whine, whinePitch);
}

}  // namespace eng
