#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/engine_sound.h"

namespace content {

// Where the cars' synthesised clips are registered.
inline constexpr std::string_view kReverseWhineClip = "Sounds/ReverseWhine";
inline constexpr std::string_view kTurboDumpClip = "Sounds/TurboDump";
inline constexpr std::string_view kEngineStallClip = "Sounds/EngineStall";
inline constexpr std::string_view kNoneClip = "Sounds/None";

// The rpm each loop of the engine note was made at.
inline constexpr float kEngineNoteRpms[] = {1200, 3000, 6000};

// Makes the cars' clips, once per run: the engine note as seamless one-second loops of a V8 at
// each of kEngineNoteRpms (every part of the sound a whole number of cycles a second, so the
// loop has no seam), the reverse gear's whine, the turbo's dump, the starter turning a stalled
// engine and a silent clip. The samples are worked out once per process.
void RegisterEngineClips();

// The engine note's loops, by rising rpm (after RegisterEngineClips).
std::vector<eng::EngineSound::Layer> EngineNoteLayers();

}  // namespace content
