/*
 * Registers the game's mixer and recorded clips as assets, then builds the entity whose sound
 * manager is wired to them. Registration goes mixer first, then the synthesised engine clips, then
 * the wav files. Each stage skips what the asset store already holds, so the entry points can be
 * called repeatedly. Lookups of an unregistered clip or mixer give an empty handle instead of
 * loading.
 */
#include "content/audio/sound_bank.h"

#include "content/audio/engine_clips.h"

#include <fmt/core.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_file.h"
#include "engine/core/entity.h"
#include "game/vehicles/audio/sound_manager.h"

namespace content {

namespace {

constexpr const char* kClips[] = {
    "countdown_beep", "start_horn",  "checkpoint", "speed_trap", "crowd_ambience",
    "intro",          "coin_drop",   "fireworks",  "button",     "music_cruise",
    "music_drive",    "music_night", "win_music",
};

std::string ClipPath(std::string_view name) {
    return fmt::format("{}/{}", kSoundsFolder, name);
}

// Checks the store before loading, so a clip whose wav did not load comes back as an empty handle.
eng::Handle<eng::AudioClip> Clip(std::string_view name) {
    const std::string path = ClipPath(name);
    if (!eng::Assets::HasData(path)) return {};
    return eng::Assets::Load<eng::AudioClip>(path);
}

void RegisterMixer() {
    auto& mixer = eng::Assets::CreateData<eng::AudioMixer>(kGameMixer, "GameMixer");
    // These groups must exist before the next loop, which looks up SFX as the parent of the car
    // groups.
    for (const char* group : {"Music", "SFX", "Crowd", "OtherAmbient"})
        mixer.AddGroup(group);
    // The cars are effects: switching the effects off silences the engines too.
    for (const char* group : {"Engine", "AIVehicles"})
        mixer.AddGroup(group, mixer.FindGroup("SFX"));
    // The lookups are dereferenced unchecked, so each name here must match a group added above.
    mixer.ExposeVolume(std::string(Vrek::SoundManager::kMusicParameter), *mixer.FindGroup("Music"));
    mixer.ExposeVolume(std::string(Vrek::SoundManager::kSfxParameter), *mixer.FindGroup("SFX"));
    mixer.ExposeVolume("SimulatedEngineVolume", *mixer.FindGroup("Engine"));
}

}  // namespace

eng::Handle<eng::AudioMixerGroup> GameMixerGroup(std::string_view name) {
    if (!eng::Assets::HasData(kGameMixer)) return {};
    const auto mixer = eng::Assets::Load<eng::AudioMixer>(kGameMixer);
    return mixer ? mixer->FindGroup(name) : nullptr;
}

void RegisterGameMixer() {
    // The mixer's presence also stands for the engine clips: if it is already registered,
    // RegisterEngineClips is not called from here.
    if (eng::Assets::HasData(kGameMixer)) return;
    RegisterMixer();
    RegisterEngineClips();
}

void RegisterSounds() {
    RegisterGameMixer();
    for (const char* name : kClips) {
        if (eng::Assets::HasData(ClipPath(name))) continue;
        const auto file = eng::Assets::ResourcePath(fmt::format("sounds/{}.wav", name));
        // A file that fails to load leaves its path unregistered, so a later call tries it again
        // while loaded clips are skipped.
        if (auto clip = eng::LoadWavFile(file, name))
            eng::Assets::CreateData<eng::AudioClip>(ClipPath(name), std::move(*clip));
    }
}

Vrek::SoundManager& BuildSoundManager() {
    RegisterSounds();
    eng::Entity& object = eng::Entity::Create("SoundManager");
    auto& source = object.AddComponent<eng::AudioSource>();
    source.SetPlayOnAwake(false);
    auto& sounds = object.AddComponent<Vrek::SoundManager>();
    // A missing clip still fills its place with an empty handle, so the later entries keep their
    // positions.
    sounds.defaultSounds = {Clip("countdown_beep"), Clip("start_horn"),     Clip("checkpoint"),
                            Clip("speed_trap"),     Clip("crowd_ambience"), Clip("intro"),
                            Clip("coin_drop"),      Clip("fireworks")};
    sounds.additionalGameSounds = {{"Button", Clip("button")}};
    sounds.musicStart = Vrek::SoundManager::MusicStart::BeforeCountdown;
    sounds.playMode = Vrek::SoundManager::PlayMode::Order;
    sounds.backgroundMusic = {Clip("music_cruise"), Clip("music_drive"), Clip("music_night")};
    sounds.winMusic = Clip("win_music");
    sounds.musicMixer = GameMixerGroup("Music");
    sounds.sfxMixer = GameMixerGroup("SFX");
    sounds.engineMixer = GameMixerGroup("Engine");
    sounds.crowdMixer = GameMixerGroup("Crowd");
    sounds.otherAmbientMixer = GameMixerGroup("OtherAmbient");
    sounds.aiVehicleMixer = GameMixerGroup("AIVehicles");
    return sounds;
}

}  // namespace content
