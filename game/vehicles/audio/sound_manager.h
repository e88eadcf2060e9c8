#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/vec3.h"

namespace Vrek {

// The game's one sound service: the music playlist and the winning music on music objects of
// its own, the crowd and the fireworks, fixed and named one-shot sounds, and the music and
// effects switches through the mixer's exposed parameters (kept in the preferences store). It
// lives on an object of the logo scene and survives every load; a later copy (a scene that
// carries its own) removes itself, so exactly one stays registered.
class SoundManager : public eng::Component {
public:
    // The fixed clips.
    struct DefaultSounds {
        eng::Handle<eng::AudioClip> countdownSound;
        eng::Handle<eng::AudioClip> startRaceSound;
        eng::Handle<eng::AudioClip> checkpointSound;
        eng::Handle<eng::AudioClip> speedTrapSound;
        eng::Handle<eng::AudioClip> crowdAmbienceSound;
        eng::Handle<eng::AudioClip> introSound;
        eng::Handle<eng::AudioClip> coinDrop;
        eng::Handle<eng::AudioClip> fireworksSound;
    };
    // A named clip; several entries may share a name.
    struct AdditionalGameSounds {
        std::string soundName;
        eng::Handle<eng::AudioClip> sound;
    };
    enum class PlayMode { Order = 0, Random = 1 };
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };

    // Exposed mixer parameters, and the names of the objects the manager makes.
    static constexpr std::string_view kMusicParameter = "MusicVolume";
    static constexpr std::string_view kSfxParameter = "SFXVolume";
    static constexpr std::string_view kBackgroundMusic = "Background Music";
    static constexpr std::string_view kWinningMusic = "Winning Music";
    static constexpr std::string_view kCrowdAmbience = "Crowd Ambience";
    static constexpr std::string_view kFireworks = "Fireworks";
    static constexpr std::string_view kOneShotAudio = "One shot audio";
    // A mixer group is switched on at 0 dB and off at -80 dB.
    static constexpr float kOnDb = 0;
    static constexpr float kOffDb = -80;
    static constexpr float kFadeSeconds = 3;

    static eng::Handle<SoundManager> instance;

    eng::Handle<eng::AudioSource> audioSource;
    DefaultSounds defaultSounds;
    std::vector<AdditionalGameSounds> additionalGameSounds;
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;
    std::vector<eng::Handle<eng::AudioClip>> backgroundMusic;
    eng::Handle<eng::AudioSource> bgmAudio;
    int trackIndex = 0;
    int lastIndex = 0;
    eng::Handle<eng::AudioClip> winMusic;
    eng::Handle<eng::AudioMixerGroup> musicMixer;
    eng::Handle<eng::AudioMixerGroup> sfxMixer;
    eng::Handle<eng::AudioMixerGroup> engineMixer;
    eng::Handle<eng::AudioMixerGroup> crowdMixer;
    eng::Handle<eng::AudioMixerGroup> otherAmbientMixer;
    eng::Handle<eng::AudioMixerGroup> aiVehicleMixer;
    eng::Handle<eng::AudioSource> crowdAmbienceAudioSource;
    eng::Handle<eng::AudioSource> fireworksAudioSource;
    bool musicOn = true;
    bool sfxOn = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Music.
    void StartMusic();
    void StopMusic();
    void StartWinMusic();
    void PlayWinMusic();
    void StopWinMusic();
    void PlayMusicTrack(int index);
    void NewRandomTrack();

    // Ambience and effects.
    void PlayFireworksSound();
    void PlayCrowdAmbience();
    void PlayDefaultSound(const eng::Handle<eng::AudioClip>& clip);
    void PlayIntroSound() { PlayDefaultSound(defaultSounds.introSound); }
    void PlayWinSound() { PlayDefaultSound(defaultSounds.coinDrop); }
    void PlaySound(std::string_view name, bool sound2D);
    void PlaySoundAtLocation(std::string_view name, eng::Vec3 position);
    void PlayClip(const eng::Handle<eng::AudioClip>& clip, eng::Vec3 position, float volume,
                  float minDistance);

    // Switches and volumes.
    void SetVolume();
    void SetMusicVolume();
    void SetSFXVolume();
    void AudioSettingsStart();
    void TurnMusicOnOff();
    void TurnSFXOnOff();

private:
    // A 2-D source on a new object of that name, on `group`, holding `clip`.
    eng::AudioSource& MakeMusicObject(std::string_view name,
                                      const eng::Handle<eng::AudioMixerGroup>& group,
                                      const eng::Handle<eng::AudioClip>& clip, bool loop);
    void SetParameter(const eng::Handle<eng::AudioMixerGroup>& group, std::string_view parameter,
                      bool on);
    void SwitchMusic(bool on);
    void SwitchSfx(bool on);
    void AdvancePlaylist();
    // Whether the playlist's track `index` has samples to play (an unreadable file leaves none).
    bool CanPlayTrack(int index) const;
    // True when some track can play; otherwise says so, once per manager, and the playlist rests.
    bool HasPlayableTrack();
    // Lowers the source's volume to silence over the fade time, then removes its object.
    eng::Routine FadeOut(eng::Handle<eng::AudioSource> source, bool quickWhenQuiet);
    void StopFaded(std::string_view name, bool quickWhenQuiet);

    eng::Handle<eng::Entity> backgroundMusicObject_;
    eng::Handle<eng::Entity> winningMusicObject_;
    struct Runtime {
        bool reportedSilentPlaylist = false;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
