/*
 * Applies the options screens' choices and stores them as preferences. InitialSettings reads the
 * stored values and sends the levels through the same setters the buttons use, so engine settings
 * and tick marks are set up by one path. ShowSwitch and ShowLevel draw the result, both through
 * ShowMarker, which picks the picture and colour. Sound changes are passed to the SoundManager
 * when there is one.
 */
#include <algorithm>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/menus/main_menu.h"
#include "game/menus/screen_size.h"
#include "game/shell/native_screen_resolution.h"
#include "game/shell/screen_resolution_setting.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

namespace {

namespace keys = game::keys;

constexpr eng::Color kChosen{0, 1, 0.21960784f, 1};
constexpr eng::Color kNotChosen{1, 0, 0, 1};

// The captions name what the next press will do, so a switch that is on shows the DISABLE text.
// That is why callers hand ShowSwitch the disable caption as its enabledText.
constexpr std::string_view kEnableRearView = "ENABLE REAR VIEW MIRROR";
constexpr std::string_view kDisableRearView = "DISABLE REAR VIEW MIRROR";
constexpr std::string_view kEnableStandings = "ENABLE IN-RACE STANDINGS";
constexpr std::string_view kDisableStandings = "DISABLE IN-RACE STANDINGS";

// A switch stored as an int: on unless it holds 0.
bool StoredSwitch(std::string_view key) {
    return !eng::PlayerPrefs::HasKey(key) || eng::PlayerPrefs::GetInt(key) != 0;
}

// The range matches the low, medium and high marks of ShowLevel.
bool IsLevel(int level) {
    return level >= 0 && level <= 2;
}

}  // namespace

void MainMenu::InitialSettings() {
    rearviewEnabled = StoredSwitch(keys::kRearViewEnabled);
    ShowSwitch(rearViewMirrorTickCross.Get(), rearViewMirrorText.Get(), rearviewEnabled,
               kDisableRearView, kEnableRearView);
    inRaceStandings = StoredSwitch(keys::kInRaceStandings);
    ShowSwitch(inRaceStandingsTickCross.Get(), inRaceStandingsText.Get(), inRaceStandings,
               kDisableStandings, kEnableStandings);
    // Each of these setters writes the value it is given back to its preference, so a default
    // becomes a stored value on the first run.
    SetGraphicsQuality(eng::PlayerPrefs::GetInt(keys::kGraphicLevel, keys::kDefaultGraphicLevel));
    SetScreenResolution(eng::PlayerPrefs::GetInt(keys::kResolution, keys::kDefaultResolution));
    SetEngineDamage(eng::PlayerPrefs::GetInt(keys::kEngineDamage, keys::kDefaultEngineDamage));
    SetWheelDamage(eng::PlayerPrefs::GetInt(keys::kWheelDamage, keys::kDefaultWheelDamage));
}

void MainMenu::EnableRearView() {
    rearviewEnabled = !rearviewEnabled;
    eng::PlayerPrefs::SetInt(keys::kRearViewEnabled, rearviewEnabled ? 1 : 0);
    ShowSwitch(rearViewMirrorTickCross.Get(), rearViewMirrorText.Get(), rearviewEnabled,
               kDisableRearView, kEnableRearView);
}

void MainMenu::EnableInRaceStandings() {
    inRaceStandings = !inRaceStandings;
    eng::PlayerPrefs::SetInt(keys::kInRaceStandings, inRaceStandings ? 1 : 0);
    ShowSwitch(inRaceStandingsTickCross.Get(), inRaceStandingsText.Get(), inRaceStandings,
               kDisableStandings, kEnableStandings);
}

// A level outside the engine's is stored as given (the readers decide what it means) and applied
// as the nearest level the engine has.
void MainMenu::SetGraphicsQuality(int level) {
    // With three quality names highest is 2, and level 5 is applied as 2, stored as 5 and leaves
    // the ticks alone. With no names the max keeps highest at 0, since std::clamp needs an upper
    // bound no lower than its lower one.
    const int highest = std::max(0, static_cast<int>(eng::QualitySettings::Names().size()) - 1);
    eng::QualitySettings::SetQualityLevel(std::clamp(level, 0, highest), true);
    eng::PlayerPrefs::SetInt(keys::kGraphicLevel, level);
    if (IsLevel(level))
        ShowLevel(qualityLowTick.Get(), qualityMedTick.Get(), qualityHighTick.Get(), level);
}

// Always from the size recorded once per run, so the sizes never shrink visit after visit. A
// phone fills its screen; a desktop window keeps its mode.
void MainMenu::SetScreenResolution(int value) {
    const ScreenSize size = ScreenSizeFor(value, Qel::NativeScreenResolution::NativeSize());
    eng::Screen::SetResolution(size.width, size.height, ScreenResolutionSetting::FullScreenMode());
    // Unlike the other levels, a value out of range still moves the ticks: 7 marks high, though 7
    // is what gets stored.
    ShowLevel(resolutionLowTick.Get(), resolutionMedTick.Get(), resolutionHighTick.Get(),
              IsLevel(value) ? value : 2);
    eng::PlayerPrefs::SetInt(keys::kResolution, value);
}

void MainMenu::SetEngineDamage(int level) {
    eng::PlayerPrefs::SetInt(keys::kEngineDamage, level);
    if (IsLevel(level))
        ShowLevel(engineLowTick.Get(), engineMedTick.Get(), engineHighTick.Get(), level);
}

void MainMenu::SetWheelDamage(int level) {
    eng::PlayerPrefs::SetInt(keys::kWheelDamage, level);
    if (IsLevel(level))
        ShowLevel(wheelLowTick.Get(), wheelMedTick.Get(), wheelHighTick.Get(), level);
}

void MainMenu::SaveAssistanceSettings() {
    // Without the slider the stored assistance stays as it was, but the player still returns to
    // the main screen.
    if (steeringAssistanceSlider)
        eng::PlayerPrefs::SetFloat(keys::kSteeringAssist, steeringAssistanceSlider->Value());
    state = State::Main;
    UpdateUI();
    ButtonSFX();
}

void MainMenu::TurnOnOffMusic() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->TurnMusicOnOff();
}

void MainMenu::TurnOnOFFSFX() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->TurnSFXOnOff();
}

void MainMenu::SetMusicVolume() {
    if (!musicVolumeSlider) return;
    const float volume = musicVolumeSlider->Value();
    // Stored before the SoundManager is called, because SetMusicVolume takes no argument to carry
    // the new value.
    eng::PlayerPrefs::SetFloat(keys::kMusicVolume, volume);
    if (SoundManager* sound = SoundManager::instance.Get()) sound->SetMusicVolume();
    eng::Log::Info(fmt::format("VOLUME IS: {}", volume));
}

void MainMenu::ShowSwitch(eng::Image* marker, eng::Text* caption, bool on,
                          std::string_view enabledText, std::string_view disabledText) {
    if (caption != nullptr) caption->SetText(on ? enabledText : disabledText);
    ShowMarker(marker, on);
}

void MainMenu::ShowLevel(eng::Image* low, eng::Image* med, eng::Image* high, int level) {
    // Levels 0 to 2 tick one mark and cross the other two; any other level would cross all three,
    // so callers check with IsLevel first.
    ShowMarker(low, level == 0);
    ShowMarker(med, level == 1);
    ShowMarker(high, level == 2);
}

void MainMenu::ShowMarker(eng::Image* marker, bool chosen) {
    // Marks that a menu layout lacks arrive as null and are skipped, so the remaining ones are
    // still updated.
    if (marker == nullptr) return;
    marker->SetTexture(chosen ? tickImage : crossImage);
    marker->SetColor(chosen ? kChosen : kNotChosen);
}

}  // namespace Vrek
