/*
 * Checks how decibel settings, group routing and listener position end up in the numbers of a
 * playing voice. The fixture makes a mixer with a "Music" group whose volume is exposed as
 * "MusicVolume", and sources that play through it. Tests change a setting and then read the voice
 * from AudioSystem, with no frames run in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class AudioMixerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mixer = &Assets::CreateData<AudioMixer>("Audio/Mixer");
        music = &mixer->AddGroup("Music");
        mixer->ExposeVolume("MusicVolume", *music);
        clip = &Assets::CreateData<AudioClip>(
            "Sounds/Tone", AudioClip::Synthesize("Tone", 1.0f, [](float) { return 0.1f; }));
    }
    // Returns a source that is already playing through the music group, so a test can read its
    // voice at once.
    AudioSource& Speaker(Vec3 position = {}) {
        Entity& e = Entity::Create("Speaker");
        e.GetTransform().SetPosition(position);
        auto& source = e.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetOutputGroup(music);
        source.Play();
        return source;
    }
    // Asks the audio system again on each call, so a value read after a change reflects that
    // change. The test must have exactly one source playing.
    const Voice& OnlyVoice() {
        const auto& voices = AudioSystem::Get().PlayingVoices();
        EXPECT_EQ(voices.size(), 1u);
        return voices.front();
    }

    AudioMixer* mixer = nullptr;
    AudioMixerGroup* music = nullptr;
    Handle<AudioClip> clip;
};

TEST_F(AudioMixerTest, ExposedParameterRoundTripsInDecibels) {
    struct Case {
        float set;
        float read;
    };
    // The last two cases lie outside the range: -200 is held at the floor of -80 and 35 at the top
    // of 20.
    for (const Case c : {Case{0, 0}, Case{-6, -6}, Case{-80, -80}, Case{-200, -80}, Case{35, 20}}) {
        ASSERT_TRUE(mixer->SetFloat("MusicVolume", c.set));
        // Starts at a value that no case expects, so a read that writes nothing cannot pass.
        float read = 123;
        ASSERT_TRUE(mixer->GetFloat("MusicVolume", read));
        EXPECT_FLOAT_EQ(read, c.read) << c.set;
    }
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndLeavesTheOutputAlone) {
    float out = 7;
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", -80));
    EXPECT_FALSE(mixer->GetFloat("SFXVolume", out));
    EXPECT_FLOAT_EQ(out, 7);
    // NaN is refused although the parameter exists.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    EXPECT_TRUE(LogContains(LogLevel::Warning, "no exposed parameter 'SFXVolume'"));
}

TEST_F(AudioMixerTest, VoiceGainTakesGroupsAndListenerVolume) {
    AudioSource& source = Speaker();
    source.SetVolume(0.5f);
    mixer->SetFloat("MusicVolume", -6);
    mixer->Master().SetVolumeDb(-6);
    AudioListener::SetVolume(0.4f);
    // Decibels along the group chain add up: -6 and -6 make -12 dB, a factor of about 0.251. With
    // the source at 0.5 and the listener at 0.4 the gain is about 0.050.
    const float groups = std::pow(10.0f, -12.0f / 20.0f);
    EXPECT_NEAR(OnlyVoice().gain, 0.5f * groups * 0.4f, 1e-6f);

    // Switched off at the floor, not merely quiet; muting silences just the source.
    mixer->SetFloat("MusicVolume", -80);
    // As a plain ratio -80 dB would still be 0.0001; the test wants exactly zero.
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.0f);
    // Brings the group back to full volume first, so that the zero below can come only from the
    // mute.
    mixer->SetFloat("MusicVolume", 0);
    source.SetMute(true);
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.0f);
}

TEST_F(AudioMixerTest, ThreeDSourcesFallOffAndPanAroundTheListener) {
    Entity::Create("Ears").AddComponent<AudioListener>();
    AudioSource& source = Speaker({4, 0, 0});
    source.SetMinDistance(2);
    source.SetSpatialBlend(1);
    // The speaker is 4 away with a minimum distance of 2, so attenuation is 2 / 4 = 0.5. It lies
    // straight along +x, which is full right.
    EXPECT_NEAR(OnlyVoice().attenuation, 0.5f, 1e-5f);
    EXPECT_NEAR(OnlyVoice().pan, 1.0f, 1e-5f);

    source.SetSpatialBlend(0.5f);
    // Half a blend lies midway between the flat value 1 and the 3D value 0.5, so 0.75; pan goes
    // from 0 halfway to 1.
    EXPECT_NEAR(OnlyVoice().attenuation, 0.75f, 1e-5f);
    EXPECT_NEAR(OnlyVoice().pan, 0.5f, 1e-5f);

    source.SetSpatialBlend(0);
    EXPECT_FLOAT_EQ(OnlyVoice().attenuation, 1.0f);
    EXPECT_FLOAT_EQ(OnlyVoice().pan, 0.0f);
}

TEST_F(AudioMixerTest, GroupsBelongToOneMixer) {
    AudioMixer other("Other");
    other.ExposeVolume("Stolen", *music);
    // Exposing another mixer's group must register nothing, so the name stays unknown here.
    EXPECT_FALSE(other.SetFloat("Stolen", 0));
    // A repeated name gives back the existing group and logs an error, so pointers to the first
    // one stay in use.
    EXPECT_EQ(&mixer->AddGroup("Music"), music);
    EXPECT_TRUE(LogContains(LogLevel::Error, "already has a group 'Music'"));
}

}  // namespace
}  // namespace eng
