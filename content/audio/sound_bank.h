#pragma once

#include <string_view>

#include "engine/audio/audio_mixer_group.h"
#include "engine/core/handle.h"

namespace Vrek {
class SoundManager;
}

namespace content {

// The game's mixer and its groups, exposed as "MusicVolume", "SFXVolume" and
// "SimulatedEngineVolume".
inline constexpr std::string_view kGameMixer = "Audio/GameMixer";
// Where the clips read from assets/sounds/ are registered: "Sounds/<file name without .wav>".
inline constexpr std::string_view kSoundsFolder = "Sounds";

// Makes the mixer and the clips synthesised for the cars, once per run (what the cars need).
void RegisterGameMixer();
// That, and reads every clip file of the game, once per run. A clip that cannot be read is
// logged and left out (and tried again by a later call); the sound that needs it stays silent.
void RegisterSounds();

// A group of the game's mixer ("Music", "SFX", "Engine", "Crowd", "OtherAmbient", "AIVehicles");
// empty before RegisterSounds or for another name.
eng::Handle<eng::AudioMixerGroup> GameMixerGroup(std::string_view name);

// The object "SoundManager" in the scene being built, with its clips, playlist and mixer groups.
// It keeps itself across loads; where one already runs, this copy removes itself.
Vrek::SoundManager& BuildSoundManager();

}  // namespace content
