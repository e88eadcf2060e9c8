#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace eng {

class AudioListener;
class AudioSource;

// One play that should be heard now, with everything a mixer needs to render it.
struct Voice {
    const AudioClip* clip = nullptr;  // valid until the next frame
    uint64_t id = 0;                  // stable for the whole play
    double time = 0;                  // seconds into the clip
    float pitch = 1;                  // playback rate
    bool loop = false;
    // Final linear gain: volume × one-shot scale × mixer groups × listener volume × distance
    // attenuation; 0 when muted.
    float gain = 0;
    // -1 left .. 1 right, already scaled by the spatial blend.
    float pan = 0;
    // The parts of `gain`, for mixers that apply them themselves.
    float sourceVolume = 1;  // volume × one-shot scale
    float groupGain = 1;
    float listenerVolume = 1;
    float attenuation = 1;  // distance attenuation blended by the spatial blend
};

// Keeps every enabled source's clock: once per frame, after the late updates, each play moves on
// by the frame's real time × pitch (not in the frame it started) and a non-looping play that
// reached its clip's end stops. The front end reads PlayingVoices() after each frame.
class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Get();

    void AfterLateUpdate() override;

    void Register(AudioSource& source);
    void Unregister(const AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(const AudioListener& listener);

    // The first enabled listener still registered; null when there is none.
    AudioListener* ActiveListener() const;
    // Every audible play of every source (paused ones and all, while the listener is paused,
    // left out). The vector is reused, so reading it every frame does not allocate.
    const std::vector<Voice>& PlayingVoices();

    uint64_t NextPlayId() { return ++lastPlayId_; }

    // The listener's global settings live here so an engine reset clears them.
    float listenerVolume = 1.0f;
    bool listenerPaused = false;

private:
    void AddVoices(const AudioSource& source, const AudioListener* listener);

    std::vector<Handle<AudioSource>> sources_;
    std::vector<Handle<AudioListener>> listeners_;
    std::vector<Voice> voices_;
    uint64_t lastPlayId_ = 0;
};

}  // namespace eng
