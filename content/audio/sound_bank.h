#pragma once

#include <string_view>

namespace Vrek {
class SoundManager;
}

namespace content {

// The game's mixer and its groups, exposed as "MusicVolume", "SFXVolume" and
// "SimulatedEngineVolume".
inline constexpr std::string_view kGameMixer = "Audio/GameMixer";
// Where the clips read from assets/sounds/ are registered: "Sounds/<file name without .wav>".
inline constexpr std::string_view kSoundsFolder = "Sounds";

// Reads every clip of the game and makes the mixer, once per run (later calls do nothing). A clip
// that cannot be read is logged and left out; the sound that needs it stays silent.
void RegisterSounds();

// The object "SoundManager" in the scene being built, with its clips, playlist and mixer groups.
// It keeps itself across loads; where one already runs, this copy removes itself.
Vrek::SoundManager& BuildSoundManager();

}  // namespace content
