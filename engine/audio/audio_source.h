#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"

namespace eng {

class Entity;

// Plays clips from an entity. The main clip is started with Play and may loop; PlayOneShot lays
// extra non-looping plays over it. Time runs on real (unscaled) time at the source's pitch, so a
// non-looping play ends after length / pitch seconds. Disabling the source stops it.
class AudioSource : public Component {
public:
    // One play of a clip, as the mixer needs it.
    struct Playback {
        Handle<AudioClip> clip;
        double time = 0;         // seconds into the clip
        float volumeScale = 1;   // the one-shot's own scale; 1 for the main clip
        bool main = false;       // the clip started by Play (the only one that may loop)
        uint64_t id = 0;         // unique per play, so a mixer can keep its own cursor
        int64_t startFrame = 0;  // a play does not advance in the frame it started
    };

    AudioSource() = default;

    void OnEnable() override;
    void OnDisable() override;

    Handle<AudioClip> Clip() const { return clip_; }
    void SetClip(Handle<AudioClip> clip);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // clamped to 0..3
    // 0 plays as 2-D (no distance, no pan), 1 fully 3-D; clamped to 0..1.
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance);  // at least 0
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);  // at least the minimum distance
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    Handle<AudioMixerGroup> OutputGroup() const { return output_; }
    void SetOutputGroup(Handle<AudioMixerGroup> group) { output_ = group; }

    // Starts the clip from its beginning (logs a warning and does nothing without a clip, or
    // while the source is not active and enabled).
    void Play();
    void PlayOneShot(Handle<AudioClip> clip, float volumeScale = 1.0f);
    // Ends the main play and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // True while the main clip or a one-shot plays and the source is not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return runtime_.paused; }
    // Seconds into the main clip; setting it is clamped to the clip's length.
    float Time() const;
    void SetTime(float seconds);

    // The plays in progress (main first, when playing), whether or not paused.
    const std::vector<Playback>& Plays() const { return runtime_.plays; }
    // Moves every play on by `seconds` of real time and drops those that ended.
    void Advance(float seconds);

    // Creates "One shot audio" at `position` with a 3-D source playing `clip` once, and destroys
    // it when the clip is over. Returns the source (null without a clip).
    static AudioSource* PlayClipAtPoint(Handle<AudioClip> clip, Vec3 position, float volume = 1.0f);

private:
    void StartPlay(Handle<AudioClip> clip, float volumeScale, bool main);
    Playback* MainPlay();
    const Playback* MainPlay() const;

    Handle<AudioClip> clip_;
    Handle<AudioMixerGroup> output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    // A copy starts silent.
    struct Runtime {
        std::vector<Playback> plays;
        bool paused = false;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
