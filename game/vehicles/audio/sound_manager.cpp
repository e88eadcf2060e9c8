/*
 * Runs the game's sound from one manager that outlives scene loads: background and winning music,
 * looping ambience, one-off effects, and the stored switches and volumes. Awake claims the single
 * instance and applies the stored switches and master volume, Start then applies the music volume,
 * and Update moves the playlist on when the current source falls silent. Music plays on objects
 * made on demand, and bgmAudio points at the latest one, so the playlist, the winning music and
 * volume changes act through that one handle. The on/off switches work on mixer parameters, while
 * the music volume is set on the source.
 */
#include "game/vehicles/audio/sound_manager.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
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

// A stored volume as a level from 0 to 1 (anything above or below is held to the range); nullopt
// when none is stored or, with a warning, when what is stored is not a number, so the caller
// goes on as without one.
std::optional<float> StoredVolume(std::string_view key) {
    if (!eng::PlayerPrefs::HasKey(key)) return std::nullopt;
    // NaN is the fallback because no real volume can equal it; a fallback of 0 would look like a
    // stored "off".
    const float stored = eng::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(stored)) {
        eng::Log::Warning(fmt::format("Stored \"{}\" is not a volume; using the default", key));
        return std::nullopt;
    }
    // A stored 1.4 comes back as 1 and a stored -0.2 as 0.
    return eng::Mathf::Clamp01(stored);
}

}  // namespace

void SoundManager::Awake() {
    // The first manager to wake keeps the instance. A later copy returns before it touches the
    // mixer, the listener or the stored settings.
    if (instance && instance.Get() != this) {
        // The manager of the logo scene stays; this scene's own copy goes.
        eng::Destroy(GetEntity());
        return;
    }
    instance = this;
    eng::KeepAcrossLoads(GetEntity());
    audioSource = GetComponent<eng::AudioSource>();
    if (audioSource) audioSource->SetOutputGroup(sfxMixer);
    AudioSettingsStart();
    SetVolume();
}

void SoundManager::Start() {
    // Runs after Awake has read the stored switches, so a stored music volume has the last word on
    // musicOn.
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
    // The source is returned silent, so the caller decides when it starts. Spatial blend 0 makes
    // it equally loud wherever the listener is.
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetSpatialBlend(0);
    source.SetOutputGroup(group);
    source.SetClip(clip);
    return source;
}

// Accepts any index, so callers may test a candidate before using it. An empty slot and a clip
// without samples both count as unplayable.
bool SoundManager::CanPlayTrack(int index) const {
    if (index < 0 || index >= static_cast<int>(backgroundMusic.size())) return false;
    const eng::AudioClip* clip = backgroundMusic[static_cast<size_t>(index)].Get();
    return clip != nullptr && clip->SampleCount() > 0;
}

// Guards the loops that search for a track: they end only if at least one can play.
// AdvancePlaylist asks every frame while the music is silent, so the warning is given once.
bool SoundManager::HasPlayableTrack() {
    for (int i = 0; i < static_cast<int>(backgroundMusic.size()); ++i) {
        if (CanPlayTrack(i)) return true;
    }
    if (!runtime_.reportedSilentPlaylist) {
        runtime_.reportedSilentPlaylist = true;
        eng::Log::Warning(fmt::format(
            "Background music: none of the {} tracks of the playlist can be played; the music "
            "stays silent",
            backgroundMusic.size()));
    }
    return false;
}

void SoundManager::StartMusic() {
    if (backgroundMusic.empty()) return;
    // One background-music object at a time: a new start replaces the old one.
    if (backgroundMusicObject_) eng::Destroy(*backgroundMusicObject_);
    // A lone track loops on its own source, so it does not need AdvancePlaylist to restart it.
    // With two or more, each track must end for the next to begin.
    const bool single = backgroundMusic.size() == 1;
    eng::AudioSource& source = MakeMusicObject(kBackgroundMusic, musicMixer, {}, single);
    backgroundMusicObject_ = &source.GetEntity();
    bgmAudio = &source;
    eng::KeepAcrossLoads(source.GetEntity());
    if (!HasPlayableTrack()) return;
    // A track that cannot play is passed over: the next one in order, or another draw.
    const int count = static_cast<int>(backgroundMusic.size());
    int first = playMode == PlayMode::Random ? eng::Random::Range(0, count) : 0;
    // In order, with track 0 empty and track 1 good, first goes from 0 to 1. The check above
    // guarantees that the search stops inside the list.
    while (!CanPlayTrack(first))
        first = playMode == PlayMode::Random ? eng::Random::Range(0, count) : first + 1;
    PlayMusicTrack(first);
}

void SoundManager::PlayMusicTrack(int index) {
    if (!bgmAudio || index < 0 || index >= static_cast<int>(backgroundMusic.size())) return;
    bgmAudio->SetClip(backgroundMusic[index]);
    bgmAudio->Play();
    // Remembered so that NewRandomTrack does not draw the same track twice running.
    lastIndex = index;
}

void SoundManager::NewRandomTrack() {
    const int count = static_cast<int>(backgroundMusic.size());
    if (count == 0) return;
    int playable = 0;
    // Playable tracks are counted first because the draw below repeats until it succeeds: with
    // none it would never end, and with just one, barring lastIndex could leave nothing to draw.
    for (int i = 0; i < count; ++i)
        playable += CanPlayTrack(i) ? 1 : 0;
    if (playable == 0) return;
    int next = eng::Random::Range(0, count);
    // With one track that plays there is nothing else to draw.
    while (!CanPlayTrack(next) || (playable > 1 && next == lastIndex))
        next = eng::Random::Range(0, count);
    PlayMusicTrack(next);
}

void SoundManager::AdvancePlaylist() {
    // A looping source that is playing, such as the winning music, also stops the playlist here,
    // since bgmAudio points at it.
    if (!bgmAudio || bgmAudio->IsPlaying() || backgroundMusic.empty()) return;
    if (!HasPlayableTrack()) return;
    if (playMode == PlayMode::Random) {
        NewRandomTrack();
        return;
    }
    const int count = static_cast<int>(backgroundMusic.size());
    // Wraps at the end: with three tracks, index 2 is followed by 0. Tracks that cannot play are
    // skipped.
    do {
        trackIndex = (trackIndex + 1) % count;
    } while (!CanPlayTrack(trackIndex));
    PlayMusicTrack(trackIndex);
}

void SoundManager::StartWinMusic() {
    eng::AudioSource& source = MakeMusicObject(kWinningMusic, sfxMixer, winMusic, true);
    winningMusicObject_ = &source.GetEntity();
    // Taking over bgmAudio redirects later volume changes to the winning music; a background
    // object still playing is left alone and has to be stopped through StopMusic.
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
    // The handle is preferred; the search by name covers an object this manager holds no handle
    // to.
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
    // Only the background music passes quickWhenQuiet, so only it is cut at once when already at
    // or below kQuietVolume; the winning music fades from any volume above kSilentVolume.
    StartRoutine(FadeOut(source, quickWhenQuiet));
}

eng::Routine SoundManager::FadeOut(eng::Handle<eng::AudioSource> source, bool quickWhenQuiet) {
    // The routine holds the source it fades, so it removes that object and no newer one.
    if (source && !(quickWhenQuiet && source->Volume() <= kQuietVolume)) {
        while (source && source->Volume() > kSilentVolume) {
            // Scaling by frame time makes the fade independent of frame rate. The slope is fixed,
            // so full volume takes about kFadeSeconds and half volume about half as long.
            source->SetVolume(source->Volume() - eng::Time::DeltaTime() / kFadeSeconds);
            co_await eng::NextFrame{};
        }
    }
    // The object may have been destroyed while the routine waited between frames, so the handle is
    // tested again before use.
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
    // Unlike the music, the fireworks and crowd objects are not marked to survive a scene load.
    // Without a clip the object is made but stays silent.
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
    // The source is shared with PlaySound, which may have left it fully spatial, so the blend is
    // set again on each call.
    audioSource->SetSpatialBlend(0);
    if (clip) audioSource->PlayOneShot(clip);
}

void SoundManager::PlaySound(std::string_view name, bool sound2D) {
    if (!audioSource) return;
    audioSource->SetSpatialBlend(sound2D ? 0.0f : 1.0f);
    // The search does not stop at the first match: entries sharing a name all play together, and
    // an unknown name plays nothing.
    for (const AdditionalGameSounds& entry : additionalGameSounds) {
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
    // The object lasts as long as its clip, so the caller has nothing to release and overlapping
    // calls do not cut each other off.
    eng::Destroy(object, clip->Length());
}

// --- Switches and volumes ----------------------------------------------------------------------

void SoundManager::SetParameter(const eng::Handle<eng::AudioMixerGroup>& group,
                                std::string_view parameter, bool on) {
    // The mixer is reached through its group, so an unassigned group leaves the switch without
    // audible effect but does no harm.
    if (!group) return;
    if (eng::AudioMixer* mixer = group->Mixer().Get())
        mixer->SetFloat(parameter, on ? kOnDb : kOffDb);
}

void SoundManager::SetVolume() {
    eng::AudioListener::SetVolume(
        StoredVolume(keys::kMasterVolume).value_or(keys::kDefaultMasterVolume));
}

void SoundManager::SwitchMusic(bool on) {
    // The flag, the stored setting and the mixer change together, so the choice holds now and is
    // read back by AudioSettingsStart at the next launch.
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
    const std::optional<float> stored = StoredVolume(keys::kMusicVolume);
    if (!stored) {
        // With no stored volume the switch is left as it was and only the level is set.
        if (bgmAudio) bgmAudio->SetVolume(keys::kDefaultMusicVolume);
        return;
    }
    // A stored volume decides the switch: 0 is off, anything else is on at that volume.
    const float volume = *stored;
    SwitchMusic(volume != 0);
    if (volume != 0 && bgmAudio) bgmAudio->SetVolume(volume);
}

void SoundManager::SetSFXVolume() {
    SetParameter(sfxMixer, kSfxParameter, sfxOn);
}

void SoundManager::AudioSettingsStart() {
    // Without a stored key, musicOn keeps its current value and the mixer parameter is not
    // touched; the same goes for the effects below.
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
    SetMusicVolume();
}

void SoundManager::TurnSFXOnOff() {
    SwitchSfx(!sfxOn);
}

}  // namespace Vrek
