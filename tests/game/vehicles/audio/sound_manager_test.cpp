/*
 * Drives a SoundManager through a running engine and checks what comes out at the far end: mixer
 * decibels, listener volume, the music source, the stored keys and the log. A test that needs
 * settings writes them to PlayerPrefs first, because the manager reads them while it starts; then
 * the fixture builds and activates the manager, and frames are run before the results are read.
 * Tests with a table of rows reset the engine for each row, since manager, listener and
 * preferences are shared by the whole process. The music lives on an object of its own, which the
 * tests find by its name.
 */
#include "game/vehicles/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "content/audio/sound_bank.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/engine_test.h"

namespace Vrek {
namespace {

using eng::PlayerPrefs;

class SoundManagerTest : public eng::testing::EngineTest {
protected:
    // A manager as the logo scene makes it, after `prefs` wrote the stored settings.
    SoundManager& Make(int tracks = 3, float trackSeconds = 1.0f) {
        eng::Entity& object = eng::Entity::Create("SoundManager");
        // Inactive while it is put together: the manager starts when the object is switched on,
        // and by then its mixer groups and playlist must be in place.
        object.SetActive(false);
        object.AddComponent<eng::AudioSource>().SetPlayOnAwake(false);
        SoundManager& sounds = object.AddComponent<SoundManager>();
        content::RegisterSounds();
        // Loaded again on every call, because a test that resets the engine between rows needs the
        // mixer of the new engine, not the one from the row before.
        mixer_ = eng::Assets::Load<eng::AudioMixer>(content::kGameMixer).Get();
        sounds.musicMixer = mixer_->FindGroup("Music");
        sounds.sfxMixer = mixer_->FindGroup("SFX");
        for (int i = 0; i < tracks; ++i)
            sounds.backgroundMusic.push_back(Tone(trackSeconds));
        object.SetActive(true);
        return sounds;
    }

    eng::Handle<eng::AudioClip> Tone(float seconds) {
        // The counter gives each clip its own asset name, so two tones made in one test never
        // share an entry. It keeps counting across an engine reset within the test.
        auto& clip = eng::Assets::CreateData<eng::AudioClip>(
            "Test/Tone" + std::to_string(clips_++),
            eng::AudioClip::Synthesize(
                "tone", seconds, [](float t) { return std::sin(t * 2000); }, 8000));
        return &clip;
    }

    float Parameter(std::string_view name) const {
        // Starts at 1, a value no test expects (they look for 0 or -80), so a parameter name the
        // mixer does not know cannot pass as a real reading.
        float dB = 1;
        mixer_->GetFloat(name, dB);
        return dB;
    }

    static int Count(std::string_view name) {
        int n = 0;
        // Counts sources by the name of the entity they sit on, which also finds music objects
        // that the manager no longer points to, such as one left over after a restart.
        for (const eng::AudioSource* source : eng::Entity::FindObjectsOfType<eng::AudioSource>())
            n += source->GetEntity().Name() == name ? 1 : 0;
        return n;
    }

    std::vector<int> PlayedTracks(SoundManager& sounds, int count) {
        // The track already playing is the first entry, so StartMusic must have run before this is
        // called. After that, each turn waits for the music to end, gives the manager one frame to
        // choose the next track and notes the index it chose.
        std::vector<int> played{sounds.lastIndex};
        while (static_cast<int>(played.size()) < count) {
            const int before = static_cast<int>(played.size());
            // The limit keeps a track that never ends from hanging the test; the list then shows
            // the same index again and the caller's comparison fails.
            RunUntil([&] { return !sounds.bgmAudio->IsPlaying(); }, 200);
            RunFrames(1);
            played.push_back(sounds.lastIndex);
            EXPECT_GT(static_cast<int>(played.size()), before);
        }
        return played;
    }

    // Not owned, and null until Make has run, so Parameter may not be called before it.
    eng::AudioMixer* mixer_ = nullptr;
    int clips_ = 0;
};

// Each row: what is stored before the game starts, and what the switch and the mixer read after
// the manager's first frame.
struct StoredSettings {
    const char* name;
    int musicOn;        // -1: missing
    float musicVolume;  // < 0: missing
    int sfxOn;
    bool wantMusicOn;
    // 0 dB for on and -80 dB for off. The mixer carries the switch, not the stored level: a volume
    // of 0.4 still reads 0 here.
    float wantMusicDb;
    bool wantSfxOn;
    float wantSfxDb;
};

TEST_F(SoundManagerTest, StoredSwitchesAndVolumeReachTheMixer) {
    // A stored music volume decides the music switch whatever MusicOn says: 0 turns it off and 0.4
    // turns it on. MusicOn counts when no volume is stored. For the effects just the value 1, or a
    // missing key, means on, so 2 reads as off.
    const StoredSettings rows[] = {
        {"nothing stored", -1, -1, -1, true, 0, true, 0},
        {"volume 0 beats MusicOn 1", 1, 0, 1, false, -80, true, 0},
        {"volume 0.4 beats MusicOn 0", 0, 0.4f, 1, true, 0, true, 0},
        {"music off, no volume", 0, -1, 0, false, -80, false, -80},
        {"SFXOn 2 counts as off", 1, 0.5f, 2, true, 0, false, -80},
    };
    for (const StoredSettings& row : rows) {
        SCOPED_TRACE(row.name);
        // Without the reset the manager of the row before would still be the one instance, and the
        // new one would give way to it.
        eng::testing::ResetEngineForTest(DataDir());
        PlayerPrefs::DeleteAll();
        // Negative values write nothing, so the manager meets a missing key. Zero has to be
        // written, because a stored 0 and a missing key give different results.
        if (row.musicOn >= 0) PlayerPrefs::SetInt("MusicOn", row.musicOn);
        if (row.musicVolume >= 0) PlayerPrefs::SetFloat("MusicVolume", row.musicVolume);
        if (row.sfxOn >= 0) PlayerPrefs::SetInt("SFXOn", row.sfxOn);
        SoundManager& sounds = Make();
        RunFrames(1);
        EXPECT_EQ(sounds.musicOn, row.wantMusicOn);
        EXPECT_EQ(Parameter("MusicVolume"), row.wantMusicDb);
        EXPECT_EQ(sounds.sfxOn, row.wantSfxOn);
        EXPECT_EQ(Parameter("SFXVolume"), row.wantSfxDb);
    }
}

TEST_F(SoundManagerTest, TogglesStoreTheirKeysLogAndSwitchTheMixer) {
    SoundManager& sounds = Make();
    RunFrames(1);
    sounds.TurnMusicOnOff();
    EXPECT_FALSE(sounds.musicOn);
    // The fallback of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(Parameter("MusicVolume"), -80);
    EXPECT_TRUE(LogContains("Music OFF!"));
    sounds.TurnMusicOnOff();
    EXPECT_TRUE(sounds.musicOn);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn", -1), 1);
    EXPECT_EQ(Parameter("MusicVolume"), 0);
    EXPECT_TRUE(LogContains("Music ON!"));

    sounds.TurnSFXOnOff();
    EXPECT_EQ(PlayerPrefs::GetInt("SFXOn", -1), 0);
    EXPECT_EQ(Parameter("SFXVolume"), -80);
    EXPECT_TRUE(LogContains("SFX OFF!"));
    sounds.TurnSFXOnOff();
    EXPECT_EQ(Parameter("SFXVolume"), 0);
    EXPECT_TRUE(LogContains("SFX ON!"));

    // Turning the music back on while the stored volume is 0 switches it straight off again.
    PlayerPrefs::SetFloat("MusicVolume", 0);
    // The music is on at this point, so the first call switches it off and the second is the
    // attempt to switch it on that the stored 0 defeats.
    sounds.TurnMusicOnOff();
    sounds.TurnMusicOnOff();
    EXPECT_FALSE(sounds.musicOn);
}

TEST_F(SoundManagerTest, StoredVolumesReachListenerAndMusic) {
    PlayerPrefs::SetFloat("MasterVolume", 0.3f);
    PlayerPrefs::SetFloat("MusicVolume", 0.6f);
    SoundManager& sounds = Make();
    // Read before any frame has run: the master volume is applied while Make switches the object
    // on. The music volume has to wait for StartMusic, which creates the source that takes it.
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.3f);
    RunFrames(1);
    sounds.StartMusic();
    sounds.SetMusicVolume();
    EXPECT_FLOAT_EQ(sounds.bgmAudio->Volume(), 0.6f);
}

// A stored volume that is not a number reads as none stored (with a warning); one beyond the range
// is held to it. Either way no voice reaches the mixer with a gain that is not a level, paused and
// resumed included.
TEST_F(SoundManagerTest, StoredVolumesBeyondTheRangeOrNotANumberGiveLevels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* key;
        float stored;
        float listener;
        float music;
        bool musicOn;
    };
    // Not a number falls back to the full level 1, while infinities and huge values are held to
    // the nearer end of 0 to 1. A music volume held to 0 also turns the music off, as a stored 0
    // does; the music column is not read in those rows.
    const Row rows[] = {
        {"MasterVolume", nan, 1, 1, true},    {"MasterVolume", inf, 1, 1, true},
        {"MasterVolume", -inf, 0, 1, true},   {"MasterVolume", 1e30f, 1, 1, true},
        {"MasterVolume", -1e30f, 0, 1, true}, {"MusicVolume", nan, 1, 1, true},
        {"MusicVolume", inf, 1, 1, true},     {"MusicVolume", -inf, 1, 1, false},
        {"MusicVolume", 1e30f, 1, 1, true},   {"MusicVolume", -1e30f, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.stored));
        eng::testing::ResetEngineForTest(DataDir());
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetFloat(row.key, row.stored);
        // The warning is expected for the NaN rows and must be absent in the others, so lines from
        // earlier rows may not linger.
        eng::Log::ClearCaptured();
        SoundManager& sounds = Make();
        RunFrames(1);
        sounds.StartMusic();
        sounds.SetMusicVolume();
        EXPECT_EQ(eng::AudioListener::Volume(), row.listener);
        EXPECT_EQ(sounds.musicOn, row.musicOn);
        if (row.musicOn) {
            EXPECT_EQ(sounds.bgmAudio->Volume(), row.music);
        }
        EXPECT_EQ(LogContains(eng::LogLevel::Warning, "is not a volume"), std::isnan(row.stored));
        eng::AudioListener::SetPaused(true);
        RunFrames(5);
        eng::AudioListener::SetPaused(false);
        RunFrames(5);
        const auto& voices = eng::AudioSystem::Get().PlayingVoices();
        // Keeps the loop below from passing with nothing to look at. It holds for the rows with
        // the music off too: the switch silences the mixer group and leaves the voice playing.
        EXPECT_FALSE(voices.empty());
        for (const eng::Voice& voice : voices) {
            // A NaN gain fails both comparisons, so the pair catches it as well as a level outside
            // 0 to 1.
            EXPECT_GE(voice.gain, 0.0f);
            EXPECT_LE(voice.gain, 1.0f);
        }
    }
}

TEST_F(SoundManagerTest, OrderModeStartsAtZeroThenCarriesOnFromTheKeptIndex) {
    SoundManager& sounds = Make(3, 0.2f);
    RunFrames(1);
    sounds.StartMusic();
    // Three tracks and five plays show the wrap: after index 2 comes 0 again.
    EXPECT_EQ(PlayedTracks(sounds, 5), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(sounds.bgmAudio->Loop());
}

TEST_F(SoundManagerTest, RandomModeNeverRepeatsATrack) {
    // Two tracks make the test sharp: the order must strictly alternate. A draw that allowed
    // repeats would get through the seven changes by luck once in 128 runs.
    SoundManager& sounds = Make(2, 0.1f);
    sounds.playMode = SoundManager::PlayMode::Random;
    RunFrames(1);
    sounds.StartMusic();
    const std::vector<int> played = PlayedTracks(sounds, 8);
    for (size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]);
}

TEST_F(SoundManagerTest, OneTrackLoopsAndNeverHangsTheRandomDraw) {
    SoundManager& sounds = Make(1, 0.1f);
    sounds.playMode = SoundManager::PlayMode::Random;
    RunFrames(1);
    sounds.StartMusic();
    // With a single track there is no different one to draw, so the source loops and the manager
    // is not asked for a next track.
    EXPECT_TRUE(sounds.bgmAudio->Loop());
    RunFrames(30);
    EXPECT_TRUE(sounds.bgmAudio->IsPlaying());
    // A clip with no samples ends at once; the draw must still come back.
    sounds.backgroundMusic = {Tone(0)};
    // With looping off the empty clip really ends, which sends the manager back to the draw with
    // just index 0 to choose from.
    sounds.bgmAudio->SetLoop(false);
    sounds.NewRandomTrack();
    RunFrames(3);
    EXPECT_EQ(sounds.lastIndex, 0);
}

// Music files that cannot be read leave the playlist without those tracks: the others play in
// turn, and with none left the music rests after one warning instead of asking every frame.
TEST_F(SoundManagerTest, TracksThatCannotPlayArePassedOverAndANoneLeftIsSaidOnce) {
    // Counts the lines, where LogContains tells no more than that there is one; a warning repeated
    // every frame would otherwise go unnoticed.
    const auto lines = [](std::string_view fragment) {
        int n = 0;
        for (const auto& line : eng::Log::Captured())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    };
    const eng::Handle<eng::AudioClip> none;
    for (const SoundManager::PlayMode mode :
         {SoundManager::PlayMode::Order, SoundManager::PlayMode::Random}) {
        SCOPED_TRACE(static_cast<int>(mode));
        eng::testing::ResetEngineForTest(DataDir());
        // No tones from Make, so the playlist is exactly the one set below, with playable tracks
        // at 1 and 3.
        SoundManager& sounds = Make(0);
        sounds.playMode = mode;
        sounds.backgroundMusic = {none, Tone(0.1f), none, Tone(0.1f)};
        RunFrames(1);
        sounds.StartMusic();
        const std::vector<int> played = PlayedTracks(sounds, 6);
        for (const int track : played)
            EXPECT_TRUE(track == 1 || track == 3) << track;
        // The start begins at track 0 (here the first that plays, 1); the advance carries on from
        // the kept index, which the start leaves alone.
        if (mode == SoundManager::PlayMode::Order) {
            // Traced: the start passes over 0 and plays 1. The first advance goes from the kept 0
            // to 1, so track 1 plays twice; the next passes over 2 to 3, and the one after wraps
            // past 0 to 1.
            EXPECT_EQ(played, (std::vector<int>{1, 1, 3, 1, 3, 1}));
        }
        EXPECT_EQ(lines("has no clip to play"), 0);
    }

    // Every music file of the game unreadable: the manager as the logo scene builds it.
    eng::testing::ResetEngineForTest(DataDir());
    // Kept so that the data root can be put back as soon as the manager is built; the root is
    // process-wide, and later loads need the shipped files.
    const std::filesystem::path shipped = eng::Assets::DataRoot();
    std::filesystem::create_directory(DataDir().Path() / "sounds");
    // The files exist under the expected names but hold plain text, so opening them works and
    // reading them as sound does not.
    for (const char* track : {"music_cruise", "music_drive", "music_night"})
        std::ofstream(DataDir().Path() / "sounds" / (std::string(track) + ".wav")) << "noise";
    eng::Assets::SetDataRoot(DataDir().Path());
    SoundManager& sounds = content::BuildSoundManager();
    eng::Assets::SetDataRoot(shipped);
    RunFrames(1);
    sounds.StartMusic();
    // Long enough that a warning given on every frame would be counted in the thousands, not once.
    RunFrames(3000);
    EXPECT_EQ(lines("has no clip to play"), 0);
    EXPECT_EQ(lines("none of the 3 tracks of the playlist can be played"), 1);
}

TEST_F(SoundManagerTest, StartMusicTwiceLeavesOneMusicObject) {
    SoundManager& sounds = Make();
    RunFrames(1);
    sounds.StartMusic();
    RunFrames(1);
    sounds.StartMusic();
    // Gives the replaced object a frame to disappear before the count.
    RunFrames(1);
    EXPECT_EQ(Count("Background Music"), 1);
    EXPECT_TRUE(sounds.bgmAudio);
}

TEST_F(SoundManagerTest, StopMusicFadesLoudMusicOverThreeSecondsAndQuietMusicAtOnce) {
    // Ten seconds of music outlast the fade, so the object goes because of the fade and not
    // because the track ended.
    SoundManager& sounds = Make(1, 10);
    RunFrames(1);
    sounds.StartMusic();
    sounds.bgmAudio->SetVolume(0.05f);
    sounds.StopMusic();
    RunFrames(1);
    EXPECT_EQ(Count("Background Music"), 0);

    sounds.StartMusic();
    sounds.StopMusic();
    // The two checks bracket the three seconds: the object is still there at 2.8 s and gone by 3.1
    // s.
    RunSeconds(2.8f);
    EXPECT_EQ(Count("Background Music"), 1);
    RunSeconds(0.3f);
    EXPECT_EQ(Count("Background Music"), 0);
}

TEST_F(SoundManagerTest, AFadeRemovesOnlyTheObjectItFades) {
    SoundManager& sounds = Make(1, 10);
    RunFrames(1);
    sounds.StartMusic();
    sounds.StopMusic();
    RunSeconds(1);
    sounds.StartMusic();  // replaces the fading one
    // The first fade would end three seconds after its start, and this runs to four. A fade that
    // looked up the current music at its end, and not the object it began with, would remove the
    // new one.
    RunSeconds(3);
    EXPECT_EQ(Count("Background Music"), 1);
    EXPECT_TRUE(sounds.bgmAudio);
    EXPECT_TRUE(sounds.bgmAudio->IsPlaying());
}

TEST_F(SoundManagerTest, StopMusicWithMusicOffRemovesTheObjectAtOnce) {
    SoundManager& sounds = Make(1, 10);
    RunFrames(1);
    sounds.StartMusic();
    sounds.TurnMusicOnOff();
    sounds.StopMusic();
    // One frame is far less than the three-second fade, so the object can be gone here just
    // because silent music skips it.
    RunFrames(1);
    EXPECT_EQ(Count("Background Music"), 0);
}

TEST_F(SoundManagerTest, NamedSoundsPlayEveryEntryOfThatName) {
    SoundManager& sounds = Make();
    // Two entries match exactly. The lower-case one shows that the comparison minds the case; if
    // it did not, three sounds would play.
    sounds.additionalGameSounds = {{"Button", Tone(0.5f)},
                                   {"Other", Tone(0.5f)},
                                   {"Button", Tone(0.5f)},
                                   {"button", Tone(0.5f)}};
    RunFrames(1);
    sounds.PlaySound("Button", true);
    EXPECT_EQ(sounds.audioSource->Plays().size(), 2u);
    EXPECT_EQ(sounds.audioSource->SpatialBlend(), 0);
    sounds.PlaySound("Missing", false);
    EXPECT_EQ(sounds.audioSource->Plays().size(), 2u);
    // The blend follows the second argument, true for 0 and false for 1, and is set even when no
    // entry has the name.
    EXPECT_EQ(sounds.audioSource->SpatialBlend(), 1);
    sounds.PlayDefaultSound({});
    EXPECT_EQ(sounds.audioSource->Plays().size(), 2u);
}

TEST_F(SoundManagerTest, OneManagerStaysAndSurvivesLoads) {
    // The next scene builds a manager of its own, as a return to the logo scene would; the
    // newcomer has to go and the first has to stay, with its music.
    eng::SceneManager::Register("Next", -1, [](eng::Scene&) { content::BuildSoundManager(); });
    SoundManager& first = Make();
    RunFrames(1);
    first.StartMusic();
    ASSERT_TRUE(eng::SceneManager::LoadScene("Next"));
    RunFrames(3);
    EXPECT_EQ(SoundManager::instance.Get(), &first);
    EXPECT_EQ(eng::Entity::FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(Count("Background Music"), 1);
}

TEST_F(SoundManagerTest, ShippedClipsAllLoad) {
    content::RegisterSounds();
    const auto clips = eng::Assets::LoadAll<eng::AudioClip>(content::kSoundsFolder);
    // The thirteen shipped files and the seven clips made for the cars.
    EXPECT_EQ(clips.size(), 20u);
    // A lower bound on the length catches a clip that loads without an error but holds next to no
    // samples.
    for (const auto& clip : clips)
        EXPECT_GT(clip->Length(), 0.05f) << clip->Name();
    EXPECT_FALSE(LogContains(eng::LogLevel::Error, "cannot be read"));
}

}  // namespace
}  // namespace Vrek
