/*
 * Follows audio sources through play, pause, loop, stop, copy and removal, on synthesized clips of
 * known length. Engine time is advanced by RunSeconds or RunFrames, and the tests then compare the
 * source's own state with the list of voices that AudioSystem reports. Time() counts seconds
 * within the clip, so it differs from elapsed time when the pitch is not 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class AudioSourceTest : public testing::EngineTest {
protected:
    Handle<AudioClip> Clip(float seconds) {
        // The counter gives each clip in a test its own name and asset path, so two calls do not
        // share one path.
        const std::string name = "Tone" + std::to_string(++clips_);
        return &Assets::CreateData<AudioClip>(
            "Sounds/" + name, AudioClip::Synthesize(name, seconds, [](float) { return 0.5f; }));
    }
    // The source is returned stopped; tests set pitch or loop before they call Play.
    AudioSource& NewSource(Handle<AudioClip> clip) {
        auto& source = Entity::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        return source;
    }

private:
    int clips_ = 0;
};

TEST_F(AudioSourceTest, SynthesizedClipHasItsLengthAndClampedSamples) {
    const AudioClip clip = AudioClip::Synthesize(
        "Loud", 0.25f, [](float) { return 3.0f; }, 1000);
    // A quarter second at 1000 samples per second is 250 samples. The generator's 3.0 is clamped
    // to 1.0.
    EXPECT_EQ(clip.SampleCount(), 250);
    EXPECT_FLOAT_EQ(clip.Length(), 0.25f);
    EXPECT_FLOAT_EQ(clip.Samples().front(), 1.0f);
}

TEST_F(AudioSourceTest, NonLoopingPlayStopsAtTheClipsEndAtItsPitch) {
    struct Case {
        float pitch;
        float playsFor;  // seconds of real time
    };
    // The clip lasts 0.5 s in both cases; at pitch 2 it is used up in 0.25 s.
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = NewSource(Clip(0.5f));
        source.SetPitch(c.pitch);
        source.Play();
        const float frame = kFrame;
        // Halts two frames short of the end to catch the source still playing. The three frames
        // below then pass the end with one to spare, which absorbs rounding in the frame count.
        RunSeconds(c.playsFor - 2 * frame);
        EXPECT_TRUE(source.IsPlaying());
        // Clip time is real time multiplied by pitch.
        EXPECT_NEAR(source.Time(), (c.playsFor - 2 * frame) * c.pitch, 1e-3f);
        RunFrames(3);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_TRUE(AudioSystem::Get().PlayingVoices().empty());
    }
}

TEST_F(AudioSourceTest, LoopingPlayWrapsInsteadOfStopping) {
    AudioSource& source = NewSource(Clip(0.5f));
    source.SetLoop(true);
    source.Play();
    RunSeconds(0.6f);
    EXPECT_TRUE(source.IsPlaying());
    // 0.6 s into a 0.5 s clip leaves 0.1 s after the wrap; the tolerance allows for whole frames.
    EXPECT_NEAR(source.Time(), 0.1f, 0.02f);
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndStopEndsOneShotsToo) {
    AudioSource& source = NewSource(Clip(1.0f));
    source.Play();
    // The one-shot plays beside the main clip on the same source, so this source now has two
    // voices.
    source.PlayOneShot(Clip(1.0f), 0.5f);
    RunSeconds(0.2f);
    source.Pause();
    // Read after Pause, so the half second that follows must not move it.
    const float held = source.Time();
    RunSeconds(0.5f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), held);
    EXPECT_TRUE(AudioSystem::Get().PlayingVoices().empty());

    source.UnPause();
    // Both voices return, the main clip first and the one-shot second with its own volume scale.
    // The size is asserted because index 1 is read next.
    ASSERT_EQ(AudioSystem::Get().PlayingVoices().size(), 2u);
    EXPECT_FLOAT_EQ(AudioSystem::Get().PlayingVoices()[1].sourceVolume, 0.5f);
    source.Stop();
    EXPECT_TRUE(AudioSystem::Get().PlayingVoices().empty());
}

TEST_F(AudioSourceTest, ListenerPauseFreezesEverySource) {
    AudioSource& source = NewSource(Clip(1.0f));
    source.Play();
    RunSeconds(0.2f);
    AudioListener::SetPaused(true);
    RunSeconds(0.5f);
    // The clock stays at the 0.2 s played before the pause, although 0.7 s have run in total.
    EXPECT_NEAR(source.Time(), 0.2f, 0.02f);
    EXPECT_TRUE(AudioSystem::Get().PlayingVoices().empty());
    AudioListener::SetPaused(false);
    EXPECT_EQ(AudioSystem::Get().PlayingVoices().size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisableAndCopies) {
    Entity& entity = Entity::Create("Speaker");
    // Switched off first so that clip and volume are in place by the time activation starts the
    // source.
    entity.SetActive(false);
    auto& source = entity.AddComponent<AudioSource>();
    source.SetClip(Clip(1.0f));
    source.SetVolume(0.3f);
    entity.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());

    // Moves the original past zero; otherwise a copy that took over its time would look the same
    // as a fresh one.
    RunFrames(5);
    Entity& copy = Instantiate(entity);
    auto* copied = copy.GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(copied->Volume(), 0.3f);
    // The copy starts its own play from the top rather than sharing the original's.
    EXPECT_FLOAT_EQ(copied->Time(), 0.0f);

    entity.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // The voice that remains is the copy's, so disabling the original does not reach it.
    EXPECT_EQ(AudioSystem::Get().PlayingVoices().size(), 1u);
}

TEST_F(AudioSourceTest, ClipPlayedAtAPointIsRemovedWhenItEnds) {
    AudioSource* source = AudioSource::PlayClipAtPoint(Clip(0.5f), {3, 0, 0}, 0.8f);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_NE(Entity::Find("One shot audio"), nullptr);
    // Slightly longer than the 0.5 s clip, so that the end is passed and the temporary entity has
    // been removed. The source pointer must not be used after this.
    RunSeconds(0.55f);
    EXPECT_EQ(Entity::Find("One shot audio"), nullptr);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndStaysSilent) {
    AudioSource& source = NewSource(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(LogContains(LogLevel::Warning, "has no clip"));
    // Without a clip there is nothing to return, so callers have to expect null.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}, 1.0f), nullptr);
}

}  // namespace
}  // namespace eng
