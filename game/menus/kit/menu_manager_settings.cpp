/*
 * Ties the settings controls to the stored preferences. LoadValues copies stored values into the
 * controls, ConnectSettingsControls attaches a handler to most of them, and a handler reads its
 * control again, stores the value and, for graphics, resolution and volume, applies it at once.
 * The preference keys are the shared state, so the text or number a setter writes must be what the
 * loader compares with. A control may be absent from the scene, and its part is then skipped.
 */
#include <algorithm>
#include <array>
#include <vector>

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/rich_text.h"
#include "game/common/pref_keys.h"
#include "game/common/race_keys.h"
#include "game/common/widget_helpers.h"
#include "game/menus/kit/kit_keys.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/screen_size.h"
#include "game/shell/native_screen_resolution.h"
#include "game/shell/screen_resolution_setting.h"
#include "game/vehicles/audio/sound_manager.h"

namespace Vrek {

using widgets::SetPicture;

namespace {

namespace keys = game::keys;
using eng::PlayerPrefs;

constexpr size_t kMaxNameLength = 20;  // characters
// Toggles are stored as these words, not as numbers, and compared exactly, so a change of case
// would read as off.
constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";
constexpr std::string_view kTouch = "Touch";
constexpr std::string_view kTilt = "Tilt";
// The order is that of the dropdown's entries: a position is turned into a word here when stored
// and back into a position when loaded.
constexpr std::array<std::string_view, 3> kDifficulties = {"Easy", "Medium", "Hard"};

// Anything but the exact word counts as off.
bool StoredTrue(std::string_view key) {
    return PlayerPrefs::GetString(key) == kTrue;
}

void SetOn(const eng::Handle<eng::Toggle>& toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

// The list position of the stored difficulty: "Easy" 0, "Medium" 1, "Hard" 2, anything else 0.
int StoredDifficultyIndex() {
    const std::string stored = PlayerPrefs::GetString(keys::kAiDifficulty);
    for (size_t i = 0; i < kDifficulties.size(); ++i) {
        if (stored == kDifficulties[i]) return static_cast<int>(i);
    }
    return 0;
}

// Whole UTF-8 characters only, so a cut never splits one.
std::string FirstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t n = 0; end < text.size() && n < count; ++n) {
        ++end;
        // Bytes of the form 10xxxxxx continue a character, so they are taken along with its first
        // byte and not counted. For "aéb" and a count of 2, end goes to 1, then over both bytes of
        // é to 3, which gives "aé".
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return std::string(text.substr(0, end));
}

// The result is a view into the caller's text, so it must be used or copied while that text lives.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // Text of nothing but spaces ends here, before npos could enter the arithmetic below.
    if (first == std::string_view::npos) return {};
    // For two spaces, "Al" and a space, first is 2 and the last kept position is 3, so the length
    // is 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

void MenuManager::LoadValues() {
    if (PlayerPrefs::HasKey(KitKeys::kSelectedVehicle)) {
        // The stored index may name a car that is locked or gone, so it is checked before anything
        // uses it.
        vehicleIndex = CheckedVehicleIndex(PlayerPrefs::GetInt(KitKeys::kSelectedVehicle));
        if (const MenuVehicle* car = CurrentVehicle()) {
            SetPicture(smallVehicle, car->smallVehicleImage);
            SetPicture(smallVehicleTrackUI, car->smallVehicleImage);
        }
    }
    if (masterVolume)
        masterVolume->SetValue(
            PlayerPrefs::GetFloat(keys::kMasterVolume, keys::kDefaultMasterVolume));
    if (musicVolume)
        musicVolume->SetValue(PlayerPrefs::GetFloat(keys::kMusicVolume, keys::kDefaultMusicVolume));
    // With no level stored, the engine's own stays in force and nothing is written.
    if (PlayerPrefs::HasKey(keys::kGraphicLevel))
        SetGraphicsQuality(PlayerPrefs::GetInt(keys::kGraphicLevel));
    if (playerName && PlayerPrefs::HasKey(Keys::kPlayerName))
        playerName->SetText(PlayerPrefs::GetString(Keys::kPlayerName));
    SetOn(mobileAutoAcceleration, StoredTrue(keys::kAutoAcceleration));
    // Both steering toggles read one key, so at most one comes on; with neither word stored, both
    // are off.
    SetOn(mobileTouchSteer, PlayerPrefs::GetString(keys::kMobileControlType) == kTouch);
    SetOn(mobileTiltSteer, PlayerPrefs::GetString(keys::kMobileControlType) == kTilt);
    SetOn(QelTiltSteer, StoredTrue(keys::kTiltSteer));
}

// Each list's value is set right after its handler is connected, so a stored value that differs
// from the list's own runs the handler once.
void MenuManager::ConnectSettingsControls() {
    // The handlers hold a handle and look the menu up at each call, so one that runs after the
    // menu is gone finds null and does nothing.
    const eng::Handle<MenuManager> self(this);
    const auto call = [self](void (MenuManager::*handler)()) {
        // Accepts and drops whatever the event passes, be it a number, a flag or text, which lets
        // one wrapper fit all the controls; the handlers read the control themselves.
        return [self, handler](auto&&...) {
            if (MenuManager* menu = self.Get()) (menu->*handler)();
        };
    };
    if (masterVolume)
        masterVolume->OnValueChanged().AddListener(call(&MenuManager::SetMasterVolFromSlider));
    if (musicVolume)
        musicVolume->OnValueChanged().AddListener(call(&MenuManager::SetMusicVolFromSlider));
    if (playerName)
        playerName->OnEndEdit().AddListener(call(&MenuManager::SetPlayerNameFromInputField));
    if (graphicLevel) {
        graphicLevel->OnValueChanged().AddListener(call(&MenuManager::GetGrahicLevelFromDropdown));
        // Takes the level in force in the engine, not the stored number, which may lie outside the
        // engine's levels.
        graphicLevel->SetValue(eng::QualitySettings::GetQualityLevel());
    }
    if (mobileAutoAcceleration)
        mobileAutoAcceleration->OnValueChanged().AddListener(call(&MenuManager::ToggleAutoAccel));
    if (QelTiltSteer)
        QelTiltSteer->OnValueChanged().AddListener(call(&MenuManager::ToggleQelTiltControl));
    if (physicsLevel) {
        physicsLevel->OnValueChanged().AddListener(call(&MenuManager::GetPhysicsLevelFromDropdown));
        // With nothing stored, the first entry is chosen; the resolution list below does the same.
        physicsLevel->SetValue(PlayerPrefs::GetInt(keys::kPhysicsLevel, 0));
    }
    if (changeAIDifficulty) {
        changeAIDifficulty->OnValueChanged().AddListener(
            call(&MenuManager::GetAIDifficultyFromDropdown));
        changeAIDifficulty->SetValue(StoredDifficultyIndex());
    }
    if (changeResolution) {
        changeResolution->OnValueChanged().AddListener(
            call(&MenuManager::GetResolutionFromDropdown));
        changeResolution->SetValue(PlayerPrefs::GetInt(keys::kResolution, 0));
    }
}

// A level outside the engine's is stored as given and applied as the nearest level it has.
void MenuManager::SetGraphicsQuality(int level) {
    // With no level names the size less one is -1; raising it to 0 keeps the upper bound of the
    // clamp from falling below the lower one. With 6 names, level 9 is applied as 5 and stored as
    // 9.
    const int highest = std::max(0, static_cast<int>(eng::QualitySettings::Names().size()) - 1);
    eng::QualitySettings::SetQualityLevel(std::clamp(level, 0, highest),
                                          applyExpensiveGraphicChanges);
    PlayerPrefs::SetInt(keys::kGraphicLevel, level);
}

void MenuManager::GetGrahicLevelFromDropdown() {
    if (graphicLevel) SetGraphicsQuality(graphicLevel->Value());
}

void MenuManager::GetPhysicsLevelFromDropdown() {
    // This one is stored only; the handler applies nothing to the running menu.
    if (physicsLevel) PlayerPrefs::SetInt(keys::kPhysicsLevel, physicsLevel->Value());
}

void MenuManager::GetAIDifficultyFromDropdown() {
    if (!changeAIDifficulty) return;
    const int value = changeAIDifficulty->Value();
    // Checked before it indexes the array: an entry beyond the three words is ignored and the
    // stored difficulty stays.
    if (value < 0 || value >= static_cast<int>(kDifficulties.size())) return;
    PlayerPrefs::SetString(keys::kAiDifficulty, kDifficulties[value]);
}

void MenuManager::GetResolutionFromDropdown() {
    if (!changeResolution) return;
    const int value = changeResolution->Value();
    PlayerPrefs::SetInt(keys::kResolution, value);
    SetScreenResolution(value);
}

// Always from the size recorded once per run; a phone fills its screen, a desktop window keeps
// its mode.
void MenuManager::SetScreenResolution(int value) {
    // Working from the current size instead would build each choice on the one before: an entry
    // that halved the size would quarter it when picked twice.
    const ScreenSize size = ScreenSizeFor(value, Qel::NativeScreenResolution::NativeSize());
    eng::Screen::SetResolution(size.width, size.height, ScreenResolutionSetting::FullScreenMode());
}

void MenuManager::SetMasterVolFromSlider() {
    if (!masterVolume) return;
    // Stored before the call below, because SetVolume is handed no number. With no sound manager
    // alive, the value is still kept.
    PlayerPrefs::SetFloat(keys::kMasterVolume, masterVolume->Value());
    if (SoundManager* sound = SoundManager::instance.Get()) sound->SetVolume();
}

void MenuManager::SetMusicVolFromSlider() {
    if (!musicVolume) return;
    // The same order as for the master volume: store first, then tell the manager.
    PlayerPrefs::SetFloat(keys::kMusicVolume, musicVolume->Value());
    if (SoundManager* sound = SoundManager::instance.Get()) sound->SetMusicVolume();
}

// Formatting marks are parsed away first, so only visible text counts towards the 20 characters.
// The first trim keeps leading spaces from using up that allowance. A name of 19 letters, a space
// and more letters is cut after the space, and the second trim leaves the 19 letters.
std::string MenuManager::CleanPlayerName(std::string_view typed) {
    std::vector<eng::TextSpan> spans;
    // The parser needs a base color, but only the text of the spans is used.
    eng::ParseRichText(typed, eng::Color::White(), spans);
    std::string plain;
    for (const eng::TextSpan& span : spans)
        plain += span.text;
    // Trimmed again after the cut, which may end on a space.
    return std::string(Trimmed(FirstCharacters(Trimmed(plain), kMaxNameLength)));
}

// The race shows the name over the car and in its tables; an empty one keeps the name before.
void MenuManager::SetPlayerNameFromInputField() {
    if (!playerName) return;
    const std::string name = CleanPlayerName(playerName->GetText());
    // Input made only of spaces or formatting marks also ends up empty here.
    if (name.empty()) {
        eng::Log::Warning("Kit menu: a player name needs a letter or two; the name is kept");
        // Puts the stored name back in the field, so the field doesn't show a name that was
        // refused.
        playerName->SetText(PlayerPrefs::GetString(Keys::kPlayerName));
        return;
    }
    PlayerPrefs::SetString(Keys::kPlayerName, name);
    // The field gets the cleaned name, so the player sees exactly what was stored.
    playerName->SetText(name);
}

// Sets both toggles, since neither switches the other off here. The choice is stored even when the
// toggles are absent.
void MenuManager::ToggleTouchControl() {
    SetOn(mobileTouchSteer, true);
    SetOn(mobileTiltSteer, false);
    PlayerPrefs::SetString(keys::kMobileControlType, kTouch);
}

void MenuManager::ToggleTiltControl() {
    SetOn(mobileTouchSteer, false);
    SetOn(mobileTiltSteer, true);
    PlayerPrefs::SetString(keys::kMobileControlType, kTilt);
}

void MenuManager::ToggleAutoAccel() {
    // Without the toggle there is no state to read, so the stored value is left as it is.
    if (mobileAutoAcceleration)
        PlayerPrefs::SetString(keys::kAutoAcceleration,
                               mobileAutoAcceleration->IsOn() ? kTrue : kFalse);
}

// Has its own key, apart from the mobile control type, so it changes neither the touch nor the
// tilt choice.
void MenuManager::ToggleQelTiltControl() {
    if (QelTiltSteer)
        PlayerPrefs::SetString(keys::kTiltSteer, QelTiltSteer->IsOn() ? kTrue : kFalse);
}

}  // namespace Vrek
