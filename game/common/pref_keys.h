#pragma once

#include <string_view>

// Option keys of the preferences store that more than one subsystem reads or writes, with the value
// a reader takes when the key is missing. The settings screens write them; the race reads them
// when its components start, so a change takes effect at the next race. The audio keys are applied
// at once by the sound manager.
namespace game::keys {

// Int: 0 hides the in-race standings, any other value shows them. Missing: shown.
inline constexpr std::string_view kInRaceStandings = "InRaceStandings";
// Int: 0 switches the rear-view mirror off, any other value on. Missing: on.
inline constexpr std::string_view kRearViewEnabled = "RearViewEnabled";
// Int: 0 low, 1 medium, 2 high. Missing: 0 (the main menu writes 0 at its start).
inline constexpr std::string_view kEngineDamage = "EngineDamage";
// Int: 0 low, 1 medium, 2 high. Missing: 0 (the main menu writes 0 at its start).
inline constexpr std::string_view kWheelDamage = "WheelDamage";
// Float written by the settings: missing means assist on at 0.5, above 0 the ratio, else off.
inline constexpr std::string_view kSteeringAssist = "SteeringAssist";
// Int: 3 means a saved custom superstock set-up is in force; other values are the kit menu's
// physics-level index.
inline constexpr std::string_view kPhysicsLevel = "PhysicsLevel";
// Int per derby car type (the type's digit appended): 3 means a saved custom set-up.
inline constexpr std::string_view kDerbyPhysicsLevel = "DerbyPhysicsLevel";
// String "Easy", "Medium" or "Hard". Missing: treated as "Easy".
inline constexpr std::string_view kAiDifficulty = "AiDifficulty";
// String "True" switches the touch controls to tilt steering. Missing: touch steering.
inline constexpr std::string_view kTiltSteer = "TiltSteer";
// String "Touch" or "Tilt". Missing: "Touch" (written by the race's control manager).
inline constexpr std::string_view kMobileControlType = "MobileControlType";
// String "True" turns automatic acceleration on. Missing: off.
inline constexpr std::string_view kAutoAcceleration = "AutoAcceleration";
// Float listener volume 0 to 1. Missing: 1.
inline constexpr std::string_view kMasterVolume = "MasterVolume";
// Float 0 to 1; exactly 0 switches the music off. Missing: music at volume 1 (the main menu's
// slider shows 0.5).
inline constexpr std::string_view kMusicVolume = "MusicVolume";
// Int: 1 on, any other value off. Missing: the music switch stays on.
inline constexpr std::string_view kMusicOn = "MusicOn";
// Int: 1 on, any other value off. Missing: on.
inline constexpr std::string_view kSfxOn = "SFXOn";
// Int: the engine's quality level, 0 low, 1 medium, 2 high. Missing: 2 in the main menu.
inline constexpr std::string_view kGraphicLevel = "GraphicLevel";
// Int: 0 half the native size, 1 the native size / 1.5, 2 (or any other value) the native size.
// Missing: 2 in the main menu.
inline constexpr std::string_view kResolution = "Resolution";

// The level value that switches a stored custom set-up on.
inline constexpr int kCustomPhysicsLevel = 3;

// What a reader takes when its key is missing.
inline constexpr int kDefaultInRaceStandings = 1;
inline constexpr int kDefaultRearViewEnabled = 1;
inline constexpr int kDefaultEngineDamage = 0;
inline constexpr int kDefaultWheelDamage = 0;
inline constexpr float kDefaultSteeringAssist = 0.5f;
inline constexpr std::string_view kDefaultAiDifficulty = "Easy";
inline constexpr std::string_view kDefaultMobileControlType = "Touch";
inline constexpr float kDefaultMasterVolume = 1.0f;
inline constexpr float kDefaultMusicVolume = 1.0f;
// The main menu's music and steering-assist sliders show this when their key is missing.
inline constexpr float kDefaultMenuSliderValue = 0.5f;
inline constexpr int kDefaultGraphicLevel = 2;
inline constexpr int kDefaultResolution = 2;

}  // namespace game::keys
