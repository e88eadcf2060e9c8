/*
 * Walks the chunks of a WAVE file held in memory and turns its samples into floats for a clip.
 * LoadWavFile reads the bytes and hands them to ParseWav, which keeps the format chunk it meets
 * and returns at the first data chunk, so the format has to come first. Failures leave through
 * Refuse, which logs the reason and gives the empty result.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>
#include <vector>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/storage/durable_file.h"

namespace eng {

namespace {

// Far beyond any clip the game ships; refused before anything is read.
constexpr size_t kMaxWavBytes = size_t{64} << 20;

// Lowest byte first, whatever the host's byte order or the alignment. Nothing is checked here: the
// caller makes sure four bytes follow `at`.
uint32_t ReadU32(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const unsigned char> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(std::span<const unsigned char> b, size_t at, const char* tag) {
    return b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

std::optional<AudioClip> Refuse(const std::string& name, const std::string& reason) {
    Log::Error(fmt::format("Sound '{}' cannot be read: {}", name, reason));
    return std::nullopt;
}

// 16-bit samples are signed, 8-bit ones unsigned around 128: -32768 and byte 0 both give -1, byte
// 255 gives 127/128. Any depth but 16 is taken as 8, so the caller checks it first.
std::vector<float> Decode(std::span<const unsigned char> data, int bits) {
    std::vector<float> samples;
    if (bits == 16) {
        samples.reserve(data.size() / 2);
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            samples.push_back(static_cast<int16_t>(ReadU16(data, i)) / 32768.0f);
    } else {
        samples.reserve(data.size());
        for (const unsigned char byte : data)
            samples.push_back((static_cast<int>(byte) - 128) / 128.0f);
    }
    return samples;
}

}  // namespace

std::optional<AudioClip> ParseWav(std::span<const unsigned char> bytes, std::string name) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE"))
        return Refuse(name, "not a RIFF WAVE file");
    std::optional<Format> format;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Subtracting cannot wrap, as the loop condition keeps `body` within the bytes.
        if (size > bytes.size() - body) return Refuse(name, "a chunk runs past the end");
        const auto chunk = bytes.subspan(body, size);
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16) return Refuse(name, "the format chunk is too short");
            if (ReadU16(chunk, 0) != 1) return Refuse(name, "only PCM samples are supported");
            // A rate above the int range turns negative here and is refused below.
            format =
                Format{ReadU16(chunk, 2), static_cast<int>(ReadU32(chunk, 4)), ReadU16(chunk, 14)};
            if (format->bits != 8 && format->bits != 16)
                return Refuse(name, fmt::format("{}-bit samples are not supported", format->bits));
            // Zero channels would make `frame` zero and the remainder below a division by zero.
            if (format->channels < 1 || format->rate < 1)
                return Refuse(name, "no channels or no sample rate");
        } else if (Tag(bytes, at, "data")) {
            if (!format) return Refuse(name, "the samples come before their format");
            // One sample for each channel; a cut-off last frame is dropped. In 16-bit stereo a
            // frame is 4 bytes, so 10 bytes of data keep 8.
            const size_t frame = static_cast<size_t>(format->channels) * (format->bits / 8);
            const auto whole = chunk.first(chunk.size() - chunk.size() % frame);
            return AudioClip(std::move(name), format->rate, format->channels,
                             Decode(whole, format->bits));
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Refuse(name, "no samples");
}

std::optional<AudioClip> LoadWavFile(const std::filesystem::path& path, std::string name) {
    // The checked reader of every data file: only a regular file, never waited on, bounded.
    const FileRead file = ReadFile(path, kMaxWavBytes);
    if (file.status == FileRead::Status::Missing)
        return Refuse(name, fmt::format("{} not found", path.string()));
    if (!file.Ok()) return Refuse(name, file.error);
    // Only a view: `file` must live until ParseWav has decoded the samples.
    const auto* data = reinterpret_cast<const unsigned char*>(file.bytes.data());
    return ParseWav(std::span(data, file.bytes.size()), std::move(name));
}

}  // namespace eng
