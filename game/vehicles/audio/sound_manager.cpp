/*
 * Plays music through separate objects that outlive scene loads, and short effects through its own
 * source or throwaway objects. Awake registers the single instance and applies the saved switches
 * and master volume; Start then applies the music volume. `bgmAudio` points at whichever music
 * source was started last, so track changes and volume settings act on that one. Update watches it
 * and moves the playlist on when it falls silent. Switching music or effects off only turns down a
 * mixer group, while stopping music fades its source and destroys the object.
 */
#include "game/vehicles/audio/sound_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"

namespace Vrek {

namespace keys = game::keys;

eng::Handle<SoundManager> SoundManager::instance;

namespace {

// Below this the background music is stopped at once instead of faded.
constexpr float kQuietVolume = 0.1f;
// The fade ends when the volume gets this low.
constexpr float kSilentVolume = 0.01f;

}  // namespace

void SoundManager::Awake() {
    if (instance && instance.Get() != this) {
        // The manager of the logo scene stays; this scene's own copy goes.
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
    audioSource = GetComponent<eng::AudioSource>();
    // Routing the manager's own source through the effects group lets the effects switch silence
    // its one-shots.
    if (audioSource) audioSource->SetOutputGroup(sfxMixer);
    AudioSettingsStart();
    SetVolume();
}

void SoundManager::Start() {
    SetMusicVolume();
    SetSFXVolume();
}

void SoundManager::Update() {
    AdvancePlaylist();
}

// --- Music -------------------------------------------------------------------------------------

eng::AudioSource& SoundManager::MakeMusicObject(std::string_view name,
                                                const eng::Handle<eng::AudioMixerGroup>& group,
                                                const eng::Handle<eng::AudioClip>& clip,
                                                bool loop) {
    eng::Entity& object = eng::Entity::Create(std::string(name));
    auto& source = object.AddComponent<eng::AudioSource>();
    // Playback waits for the caller's Play, after the source is fully set up.
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetSpatialBlend(0);
    source.SetOutputGroup(group);
    source.SetClip(clip);
    return source;
}

void SoundManager::StartMusic() {
    if (backgroundMusic.empty()) return;
    // One background-music object at a time: a new start replaces the old one.
    if (backgroundMusicObject_) eng::Destroy(*backgroundMusicObject_);
    // Only a lone track loops. With several, each must run out, because AdvancePlaylist waits for
    // the source to stop playing before it picks the next.
    const bool single = backgroundMusic.size() == 1;
    eng::AudioSource& source = MakeMusicObject(kBackgroundMusic, musicMixer, {}, single);
    backgroundMusicObject_ = &source.GetEntity();
    bgmAudio = &source;
    const int count = static_cast<int>(backgroundMusic.size());
    PlayMusicTrack(playMode == PlayMode::Random ? eng::Random::Range(0, count) : 0);
    eng::KeepAcrossLoads(source.GetEntity());
}

void SoundManager::PlayMusicTrack(int index) {
    if (!bgmAudio || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
    bgmAudio->SetClip(backgroundMusic[index]);
    bgmAudio->Play();
    // Remembered so that NewRandomTrack can avoid playing the same track twice in a row.
    lastIndex = index;
}

void SoundManager::NewRandomTrack() {
    const int count = static_cast<int>(backgroundMusic.size());
    if (count == 0) return;
    int next = eng::Random::Range(0, count);
    // With one track there is nothing else to draw.
    while (count > 1 && next == lastIndex)
        next = eng::Random::Range(0, count);
    PlayMusicTrack(next);
}

void SoundManager::AdvancePlaylist() {
    if (!bgmAudio || bgmAudio->IsPlaying() || backgroundMusic.empty()) return;
    if (playMode == PlayMode::Random) {
        NewRandomTrack();
        return;
    }
    // The remainder wraps the list: with three tracks, index 2 is followed by (2 + 1) % 3 = 0.
    trackIndex = (trackIndex + 1) % static_cast<int>(backgroundMusic.size());
    PlayMusicTrack(trackIndex);
}

void SoundManager::StartWinMusic() {
    eng::AudioSource& source = MakeMusicObject(kWinningMusic, sfxMixer, winMusic, true);
    winningMusicObject_ = &source.GetEntity();
    // From here on volume changes reach the winning music instead of the playlist. Its source
    // loops, so while it plays AdvancePlaylist leaves it alone.
    bgmAudio = &source;
    eng::KeepAcrossLoads(source.GetEntity());
    PlayWinMusic();
}

void SoundManager::PlayWinMusic() {
    if (!bgmAudio) return;
    bgmAudio->SetClip(winMusic);
    bgmAudio->Play();
}

void SoundManager::StopMusic() {
    StopFaded(kBackgroundMusic, true);
}

void SoundManager::StopWinMusic() {
    StopFaded(kWinningMusic, false);
}

void SoundManager::StopFaded(std::string_view name, bool quickWhenQuiet) {
    const eng::Handle<eng::Entity>& made =
        name == kBackgroundMusic ? backgroundMusicObject_ : winningMusicObject_;
    // The remembered object is preferred; the search by name is the fallback when that handle is
    // empty.
    eng::Entity* object = made ? made.Get() : eng::Entity::Find(name);
    if (object == nullptr) return;
    // Switched off, the music is silent through the mixer already; nothing is left to fade.
    if (!musicOn) {
        eng::Destroy(*object);
        return;
    }
    eng::AudioSource* source = object->GetComponent<eng::AudioSource>();
    if (source == nullptr) {
        eng::Destroy(*object);
        return;
    }
    StartRoutine(FadeOut(source, quickWhenQuiet));
}

eng::Routine SoundManager::FadeOut(eng::Handle<eng::AudioSource> source, bool quickWhenQuiet) {
    // The routine holds the source it fades, so it removes that object and no newer one.
    if (source && !(quickWhenQuiet && source->Volume() <= kQuietVolume)) {
        // The handle is tested again after every wait, since the source may be destroyed between
        // two frames.
        while (source && source->Volume() > kSilentVolume) {
            source->SetVolume(source->Volume() - eng::Time::DeltaTime() / kFadeSeconds);
            co_await eng::NextFrame{};
        }
    }
    if (!source) co_return;
    source->SetVolume(0);
    source->Stop();
    eng::Destroy(source->GetEntity());
}

// --- Ambience and effects ----------------------------------------------------------------------

void SoundManager::PlayFireworksSound() {
    eng::AudioSource& source =
        MakeMusicObject(kFireworks, sfxMixer, defaultSounds.fireworksSound, true);
    fireworksAudioSource = &source;
    if (source.Clip()) source.Play();
}

void SoundManager::PlayCrowdAmbience() {
    eng::AudioSource& source =
        MakeMusicObject(kCrowdAmbience, crowdMixer, defaultSounds.crowdAmbienceSound, true);
    crowdAmbienceAudioSource = &source;
    if (source.Clip()) source.Play();
}

void SoundManager::PlayDefaultSound(const eng::Handle<eng::AudioClip>& clip) {
    if (!audioSource) return;
    // PlaySound shares this source and may have left it positional, so the blend is set again
    // before the shot.
    audioSource->SetSpatialBlend(0);
    if (clip) audioSource->PlayOneShot(clip);
}

void SoundManager::PlaySound(std::string_view name, bool sound2D) {
    if (!audioSource) return;
    audioSource->SetSpatialBlend(sound2D ? 0.0f : 1.0f);
    for (const AdditionalGameSounds& entry : additionalGameSounds) {
        // There is no break: all entries with this name sound together, and an unknown name plays
        // nothing.
        if (entry.soundName == name && entry.sound) audioSource->PlayOneShot(entry.sound);
    }
}

void SoundManager::PlaySoundAtLocation(std::string_view name, eng::Vec3 position) {
    for (const AdditionalGameSounds& entry : additionalGameSounds) {
        if (entry.soundName == name && entry.sound)
            eng::AudioSource::PlayClipAtPoint(entry.sound, position);
    }
}

void SoundManager::PlayClip(const eng::Handle<eng::AudioClip>& clip, eng::Vec3 position,
                            float volume, float minDistance) {
    if (!clip) return;
    eng::Entity& object = eng::Entity::Create(std::string(kOneShotAudio));
    object.GetTransform().SetPosition(position);
    auto& source = object.AddComponent<eng::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(1);
    source.SetClip(clip);
    source.SetVolume(volume);
    source.SetMinDistance(minDistance);
    source.Play();
    // The object is needed for this one clip only, so its removal is scheduled for when the clip
    // has run its length.
    eng::Destroy(object, clip->Length());
}

// --- Switches and volumes ----------------------------------------------------------------------

void SoundManager::SetParameter(const eng::Handle<eng::AudioMixerGroup>& group,
                                std::string_view parameter, bool on) {
    // Without a group or mixer nothing is heard to change, though the callers still keep their
    // on/off flag.
    if (!group) return;
    if (eng::AudioMixer* mixer = group->Mixer().Get())
        mixer->SetFloat(parameter, on ? kOnDb : kOffDb);
}

void SoundManager::SetVolume() {
    // The listener's volume scales everything heard, independently of the mixer switches.
    eng::AudioListener::SetVolume(eng::PlayerPrefs::HasKey(keys::kMasterVolume)
                                      ? eng::PlayerPrefs::GetFloat(keys::kMasterVolume)
                                      : keys::kDefaultMasterVolume);
}

// Keeps the flag, the stored preference and the mixer in step. The source is not stopped, so a
// track goes on silently and is heard further along when music is switched back on.
void SoundManager::SwitchMusic(bool on) {
    musicOn = on;
    eng::PlayerPrefs::SetInt(keys::kMusicOn, on ? 1 : 0);
    eng::Log::Info(on ? "Music ON!" : "Music OFF!");
    SetParameter(musicMixer, kMusicParameter, on);
}

void SoundManager::SwitchSfx(bool on) {
    sfxOn = on;
    eng::PlayerPrefs::SetInt(keys::kSfxOn, on ? 1 : 0);
    eng::Log::Info(on ? "SFX ON!" : "SFX OFF!");
    SetParameter(sfxMixer, kSfxParameter, on);
}

void SoundManager::SetMusicVolume() {
    // Without a stored volume only the current source gets the default; the on/off switch stays as
    // it is.
    if (!eng::PlayerPrefs::HasKey(keys::kMusicVolume)) {
        if (bgmAudio) bgmAudio->SetVolume(keys::kDefaultMusicVolume);
        return;
    }
    // A stored volume decides the switch: 0 is off, anything else is on at that volume.
    const float volume = eng::PlayerPrefs::GetFloat(keys::kMusicVolume);
    SwitchMusic(volume != 0);
    if (volume != 0 && bgmAudio) bgmAudio->SetVolume(volume);
}

void SoundManager::SetSFXVolume() {
    SetParameter(sfxMixer, kSfxParameter, sfxOn);
}

// Reads the switches without writing them back. A missing key leaves the flag and the mixer
// untouched, and a stored value other than 1 counts as off.
void SoundManager::AudioSettingsStart() {
    if (eng::PlayerPrefs::HasKey(keys::kMusicOn)) {
        musicOn = eng::PlayerPrefs::GetInt(keys::kMusicOn) == 1;
        SetParameter(musicMixer, kMusicParameter, musicOn);
    }
    if (eng::PlayerPrefs::HasKey(keys::kSfxOn)) {
        sfxOn = eng::PlayerPrefs::GetInt(keys::kSfxOn) == 1;
        SetParameter(sfxMixer, kSfxParameter, sfxOn);
    }
}

void SoundManager::TurnMusicOnOff() {
    if (musicOn) {
        SwitchMusic(false);
        return;
    }
    SwitchMusic(true);
    // Gives the current source its stored volume again, and lets that volume have the last word on
    // the switch.
    SetMusicVolume();
}

void SoundManager::TurnSFXOnOff() {
    SwitchSfx(!sfxOn);
}

}  // namespace Vrek
