/*
 * Tracks the plays in progress on one source and moves their positions through their clips. Play
 * and PlayOneShot both go through StartPlay, which appends an entry; the audio system, where the
 * source is registered while enabled, calls Advance to move the entries on and drop those that
 * ended. At most one entry is flagged main, because Play removes the old one first. Pausing is a
 * single flag for the whole source, so it holds the main clip and the one-shots together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_system.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"

namespace eng {

void AudioSource::OnEnable() {
    AudioSystem::Get().Register(*this);
    // Runs on each enable, so a source that is switched off and on again starts its clip from the
    // beginning.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Get().Unregister(*this);
}

// Setting the clip already held leaves its play running. One-shots survive either way, since each
// entry carries its own clip handle.
void AudioSource::SetClip(Handle<AudioClip> clip) {
    // A new clip ends the play of the old one, as the samples it pointed into are gone.
    if (clip != clip_) std::erase_if(runtime_.plays, [](const Playback& p) { return p.main; });
    clip_ = clip;
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = Mathf::Clamp(pitch, 0.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Mathf::Clamp01(blend);
}
// Keeps minimum <= maximum by pushing the maximum up: with 1..500, a minimum of 600 gives
// 600..600. SetMaxDistance instead limits the new maximum.
void AudioSource::SetMinDistance(float distance) {
    minDistance_ = Mathf::Max(distance, 0.0f);
    maxDistance_ = Mathf::Max(maxDistance_, minDistance_);
}
void AudioSource::SetMaxDistance(float distance) {
    maxDistance_ = Mathf::Max(distance, minDistance_);
}

void AudioSource::StartPlay(Handle<AudioClip> clip, float volumeScale, bool main) {
    if (!clip) {
        Log::Warning(fmt::format("Audio source on '{}' has no clip to play", Name()));
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            fmt::format("Audio source on '{}' cannot play while disabled or inactive", Name()));
        return;
    }
    Playback play;
    play.clip = clip;
    play.volumeScale = volumeScale;
    play.main = main;
    play.id = AudioSystem::Get().NextPlayId();
    // Advance compares this with the current frame, so a new play is not charged for time that
    // passed before it began.
    play.startFrame = eng::Time::FrameCount();
    runtime_.plays.push_back(play);
}

namespace {
// The pointer returned leads into the vector, so it must not be kept across a push or an erase.
template <class Plays>
auto* FindMain(Plays& plays) {
    const auto it = std::find_if(plays.begin(), plays.end(), [](const auto& p) { return p.main; });
    return it != plays.end() ? &*it : nullptr;
}
}  // namespace

AudioSource::Playback* AudioSource::MainPlay() {
    return FindMain(runtime_.plays);
}
const AudioSource::Playback* AudioSource::MainPlay() const {
    return FindMain(runtime_.plays);
}

void AudioSource::Play() {
    // One-shots stay, and clearing the pause lets held ones go on, even when StartPlay then
    // refuses the clip.
    std::erase_if(runtime_.plays, [](const Playback& p) { return p.main; });
    runtime_.paused = false;
    StartPlay(clip_, 1.0f, true);
}

void AudioSource::PlayOneShot(Handle<AudioClip> clip, float volumeScale) {
    StartPlay(clip, Mathf::Max(volumeScale, 0.0f), false);
}

void AudioSource::Stop() {
    runtime_.plays.clear();
    runtime_.paused = false;
}

void AudioSource::Pause() {
    // An idle source is not marked paused here: PlayOneShot does not clear the flag, so a later
    // one-shot would be held.
    if (!runtime_.plays.empty()) runtime_.paused = true;
}

void AudioSource::UnPause() {
    runtime_.paused = false;
}

bool AudioSource::IsPlaying() const {
    return !runtime_.paused && !runtime_.plays.empty();
}

float AudioSource::Time() const {
    const Playback* main = MainPlay();
    return main != nullptr ? static_cast<float>(main->time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    Playback* main = MainPlay();
    const AudioClip* clip = main != nullptr ? main->clip.Get() : nullptr;
    if (clip == nullptr) return;
    main->time = Mathf::Clamp(seconds, 0.0f, clip->Length());
}

void AudioSource::Advance(float seconds) {
    if (runtime_.paused || runtime_.plays.empty()) return;
    const int64_t frame = eng::Time::FrameCount();
    const double step = static_cast<double>(seconds) * pitch_;
    std::erase_if(runtime_.plays, [&](Playback& p) {
        const AudioClip* clip = p.clip.Get();
        if (clip == nullptr) return true;
        if (p.startFrame == frame) return false;
        p.time += step;
        const double length = clip->Length();
        if (p.time < length) return false;
        // fmod keeps the overshoot, so loops do not drift: a 2 s clip that reaches 2.25 s goes on
        // from 0.25 s. The length test keeps zero out of fmod, which would give NaN.
        if (p.main && loop_ && length > 0.0) {
            p.time = std::fmod(p.time, length);
            return false;
        }
        return true;
    });
}

// The destroy delay is in scaled seconds: at time scale 0.5 a 3 s clip waits 1.5, which takes 3
// real seconds. The 0.01 floor stops a zero scale from making the delay zero.
AudioSource* AudioSource::PlayClipAtPoint(Handle<AudioClip> clip, Vec3 position, float volume) {
    const AudioClip* c = clip.Get();
    if (c == nullptr) {
        Log::Warning("PlayClipAtPoint was given no clip");
        return nullptr;
    }
    Entity& entity = Entity::Create("One shot audio");
    entity.GetTransform().SetPosition(position);
    auto& source = entity.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetSpatialBlend(1.0f);
    source.SetVolume(volume);
    source.Play();
    // The clip plays in real time while the destroy waits in scaled time.
    Destroy(entity, c->Length() * Mathf::Max(eng::Time::TimeScale(), 0.01f));
    return &source;
}

}  // namespace eng
