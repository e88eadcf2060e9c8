/*
 * Builds small WAVE files in memory, field by field, and checks what ParseWav and LoadWavFile make
 * of them. The Put helpers append to one growing byte vector, and Wav calls them in file order.
 * One test reads the samples back; the other feeds broken bytes and unreadable paths and looks for
 * the reason in the error log.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class WavFileTest : public testing::EngineTest {};

// Lowest byte first, as RIFF stores numbers: 8000 (0x1F40) goes out as 40 1F 00 00.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A WAVE file of 16-bit samples; `format` 1 is PCM.
std::vector<unsigned char> Wav(const std::vector<int16_t>& samples, int channels = 1,
                               uint16_t format = 1) {
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "LIST");  // a chunk the reader must step over (odd size, padded)
    // The size counts the three letters and not the zero after them, which pads the chunk to an
    // even length.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, format);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, 8000);
    Put32(out, 8000 * 2 * channels);
    Put16(out, static_cast<uint16_t>(2 * channels));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(samples.size() * 2));
    for (const int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

TEST_F(WavFileTest, ReadsPcmSamplesAcrossOtherChunks) {
    const auto clip = ParseWav(Wav({0, 16384, -32768, 32767}, 2), "pair");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 8000);
    // Four values over two channels make two samples per channel.
    EXPECT_EQ(clip->SampleCount(), 2);
    // 16-bit values are scaled by 32768, so 16384 reads as 0.5 and -32768 as -1.
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -1.0f);
}

TEST_F(WavFileTest, RefusesWhatItCannotReadWithTheReason) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    std::vector<unsigned char> truncated = Wav({1, 2, 3, 4});
    // The data chunk still announces 8 bytes, but 5 are left.
    truncated.resize(truncated.size() - 3);
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"float samples", Wav({1, 2}, 1, 3), "only PCM samples"},
        {"truncated", truncated, "runs past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ParseWav(c.bytes, c.name));
        EXPECT_TRUE(LogContains(LogLevel::Error, c.reason));
    }
    EXPECT_FALSE(LoadWavFile("/nonexistent/clip.wav", "missing"));
    EXPECT_TRUE(LogContains(LogLevel::Error, "Sound 'missing' cannot be read"));
    // Neither a folder nor a pipe is waited on.
    const std::filesystem::path pipe = DataDir().Path() / "pipe.wav";
    // Nobody opens the pipe for writing, so a plain blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(LoadWavFile(pipe, "pipe"));
    EXPECT_FALSE(LoadWavFile(DataDir().Path(), "folder"));
    EXPECT_TRUE(LogContains(LogLevel::Error, "Sound 'pipe' cannot be read: "));
    EXPECT_TRUE(LogContains(LogLevel::Error, "is not a regular file"));
}

}  // namespace
}  // namespace eng
