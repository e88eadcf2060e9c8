/*
 * Plays the engine's voices by topping up SDL's audio queue instead of answering a callback. The
 * constructor opens the device, and each Update mixes just enough to refill the queue. When
 * opening fails, device_ stays 0, and that turns Update and the destructor into no-ops.
 */
#include "engine/backend/sdl/sdl_audio.h"

#include <fmt/format.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr int kChannels = 2;

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(fmt::format("No sound: {}; the game runs silently", SDL_GetError()));
        return;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Warning(fmt::format("No sound device ({}); the game runs silently", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may choose another rate, so the mixer is built only once the real one is known.
    sampleRate_ = have.freq;
    mixer_ = std::make_unique<VoiceMixer>(sampleRate_);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Update() {
    if (device_ == 0) return;
    const auto bytesPerFrame = static_cast<Uint32>(kChannels * sizeof(float));
    const auto wanted = static_cast<Uint32>(kLatencySeconds * sampleRate_);
    const Uint32 queued = SDL_GetQueuedAudioSize(device_) / bytesPerFrame;
    if (queued >= wanted) return;
    // At 48000 Hz the target is 0.06 * 48000 = 2880 frames. With 2000 still queued, 880 frames are
    // mixed, which is 1760 floats.
    buffer_.resize(static_cast<size_t>(wanted - queued) * kChannels);
    mixer_->Mix(AudioSystem::Get().PlayingVoices(), buffer_);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace eng
