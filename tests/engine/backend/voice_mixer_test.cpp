/*
 * Feeds hand-made voices to the mixer and checks the samples it writes, then checks that audio
 * without a device stays quiet. Output is interleaved stereo, so frame i has its left sample at 2
 * * i and its right at 2 * i + 1. The mixer keeps a cursor for a voice between calls, so cases
 * that must start afresh make a new mixer.
 */
#include "engine/backend/sdl/voice_mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/testing/engine_test.h"

namespace eng::testing {
namespace {

// Clips and mixers share this rate, so at pitch 1 one output frame uses up one clip frame.
constexpr int kRate = 100;

// A mono clip of `frames` samples, each 1 (so a voice's output is its gain, wherever it plays).
AudioClip Ones(int frames) {
    return AudioClip("ones", kRate, 1, std::vector<float>(static_cast<size_t>(frames), 1.0f));
}

Voice VoiceOf(const AudioClip& clip) {
    Voice v;
    // The voice holds a bare pointer, so the clip must outlive it.
    v.clip = &clip;
    v.id = 1;
    v.gain = 1;
    return v;
}

// How many stereo frames of `out` are not silent.
int SoundingFrames(const std::vector<float>& out) {
    int n = 0;
    for (size_t i = 0; i < out.size(); i += 2)
        n += (out[i] != 0 || out[i + 1] != 0) ? 1 : 0;
    return n;
}

TEST(VoiceMixerTest, GainAndPanSetEachChannel) {
    const AudioClip clip = Ones(1000);
    struct Case {
        float gain, pan, left, right;
    };
    // Pan lowers only the channel it moves away from: gain 0.8 at pan 0.5 gives left 0.8 * (1 -
    // 0.5) = 0.4 and right 0.8.
    for (const Case c : {Case{1, 0, 1, 1}, Case{0.5f, 0, 0.5f, 0.5f}, Case{1, -1, 1, 0},
                         Case{1, 1, 0, 1}, Case{0.8f, 0.5f, 0.4f, 0.8f}}) {
        VoiceMixer mixer(kRate);
        Voice v = VoiceOf(clip);
        v.gain = c.gain;
        v.pan = c.pan;
        std::vector<float> out(20);
        mixer.Mix({&v, 1}, out);
        EXPECT_FLOAT_EQ(out[0], c.left) << "gain " << c.gain << " pan " << c.pan;
        EXPECT_FLOAT_EQ(out[1], c.right) << "gain " << c.gain << " pan " << c.pan;
    }
}

TEST(VoiceMixerTest, PitchSetsHowFastAOneShotRunsOut) {
    const AudioClip clip = Ones(40);
    for (const float pitch : {1.0f, 2.0f, 0.5f}) {
        VoiceMixer mixer(kRate);
        Voice v = VoiceOf(clip);
        v.pitch = pitch;
        std::vector<float> out(2 * 200);
        mixer.Mix({&v, 1}, out);
        // Pitches 1, 2 and 0.5 give 40, 20 and 80 frames. The buffer's 200 leave a silent tail in
        // each case.
        EXPECT_EQ(SoundingFrames(out), static_cast<int>(40 / pitch)) << "pitch " << pitch;
    }
}

TEST(VoiceMixerTest, LoopsWrapAndPlaysContinueAcrossMixes) {
    const AudioClip clip("ramp", kRate, 1, {0.0f, 0.25f, 0.5f, 0.75f});
    VoiceMixer mixer(kRate);
    Voice v = VoiceOf(clip);
    v.loop = true;
    // Three frames from a clip of four: the first mix reads 0, 0.25, 0.5 and the second 0.75, 0,
    // 0.25.
    std::vector<float> first(2 * 3), second(2 * 3);
    mixer.Mix({&v, 1}, first);
    mixer.Mix({&v, 1}, second);  // the model's time did not move; the mixer's cursor did
    EXPECT_FLOAT_EQ(first[4], 0.5f);
    EXPECT_FLOAT_EQ(second[0], 0.75f) << "carries on where the last mix ended";
    EXPECT_FLOAT_EQ(second[2], 0.0f) << "wraps to the start";

    v.time = 0.02;  // the game jumped within the clip: far from the cursor, so it follows
    v.id = 1;
    std::vector<float> jumped(2 * 1);
    // This mixer has no cursor for the voice, so the voice's time decides: 0.02 s at rate 100 is
    // frame 2, value 0.5.
    VoiceMixer fresh(kRate);
    fresh.Mix({&v, 1}, jumped);
    EXPECT_FLOAT_EQ(jumped[0], 0.5f);
}

TEST(VoiceMixerTest, StereoClipsKeepTheirChannels) {
    const AudioClip clip("stereo", kRate, 2, {0.25f, -0.5f, 0.25f, -0.5f});
    VoiceMixer mixer(kRate);
    Voice v = VoiceOf(clip);
    std::vector<float> out(2);
    mixer.Mix({&v, 1}, out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

class SdlAudioTest : public EngineTest {};

TEST_F(SdlAudioTest, NoSoundDeviceRunsSilentlyWithOneLogLine) {
    const char* saved = SDL_getenv("SDL_AUDIODRIVER");
    // Copied, because changing the variable may invalidate the returned pointer.
    const std::string restore = saved != nullptr ? saved : "";
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.HasDevice());
        audio.Update();
    }
    SDL_setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(LogContains("runs silently"));
}

}  // namespace
}  // namespace eng::testing
