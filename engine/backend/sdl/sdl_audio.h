#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/voice_mixer.h"

namespace eng {

// The sound device: after each frame the audio model's voices are mixed on the main thread and
// queued, keeping about kLatencySeconds ahead of the device. Without a device the game runs
// silently; that is reported in one log line.
class SdlAudio {
public:
    static constexpr double kLatencySeconds = 0.06;

    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool HasDevice() const { return device_ != 0; }
    // Mixes and queues what the device will need next.
    void Update();

private:
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 48000;
    std::unique_ptr<VoiceMixer> mixer_;
    std::vector<float> buffer_;
};

}  // namespace eng
