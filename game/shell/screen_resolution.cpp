/*
 * Deletes whichever of the listed keys are stored in Awake, then in Start turns the screen's sleep
 * timeout off.
 */
#include "game/shell/screen_resolution.h"

#include "engine/platform/screen.h"
#include "engine/storage/player_prefs.h"

void ScreenResolution::Awake() {
    for (const std::string_view key : kDeletedKeys) {
        if (eng::PlayerPrefs::HasKey(key)) eng::PlayerPrefs::DeleteKey(key);
    }
}

void ScreenResolution::Start() {
    eng::Screen::SetSleepTimeout(eng::Screen::kNeverSleep);
}
