/*
 * Forwards everything to the one AudioSystem: enabling and disabling a listener adds or removes it
 * there, while volume and pause are stored there and so outlast any single listener.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/math/mathf.h"

namespace eng {

void AudioListener::OnEnable() {
    AudioSystem::Get().Register(*this);
}
void AudioListener::OnDisable() {
    AudioSystem::Get().Unregister(*this);
}

float AudioListener::Volume() {
    return AudioSystem::Get().listenerVolume;
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().listenerVolume = Mathf::Clamp01(volume);
}
bool AudioListener::IsPaused() {
    return AudioSystem::Get().listenerPaused;
}
void AudioListener::SetPaused(bool paused) {
    AudioSystem::Get().listenerPaused = paused;
}

}  // namespace eng
