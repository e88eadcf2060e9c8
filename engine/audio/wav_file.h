#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// Reads a RIFF WAVE file of 8- or 16-bit PCM samples (any rate, one or more channels) into a
// clip. Anything else (another format, a truncated or oversized file) is logged with the reason
// and gives no clip.
std::optional<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string name);
std::optional<AudioClip> ParseWav(std::span<const unsigned char> bytes, std::string name);

}  // namespace eng
