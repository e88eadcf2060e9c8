/*
 * Records the display's size as each holder wakes and hands it out through NativeSize.
 */
#include "game/shell/native_screen_resolution.h"

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"

namespace Qel {

eng::Handle<NativeScreenResolution> NativeScreenResolution::instance;
bool NativeScreenResolution::created = false;

namespace {

// Runs during static initialisation to register the hook. Without the reset, created would stay
// true and the first holder of the next run would not be kept across loads.
[[maybe_unused]] const bool kResetHookAdded = [] {
    eng::Engine::AddResetHook([] { NativeScreenResolution::created = false; });
    return true;
}();

}  // namespace

void NativeScreenResolution::Awake() {
    if (!created) {
        created = true;
        eng::KeepAcrossLoads(GetEntity());
    }
    instance = this;
    screenSize = DisplaySize();
}

eng::Vec2 NativeScreenResolution::NativeSize() {
    // A handle can still reach a holder already marked as destroyed, so both conditions are
    // tested.
    if (const NativeScreenResolution* holder = instance.Get(); holder && !holder->IsDestroyed())
        return holder->screenSize;
    eng::Log::Warning("No native screen size was recorded; using the display's size");
    return DisplaySize();
}

eng::Vec2 NativeScreenResolution::DisplaySize() {
    return {static_cast<float>(eng::Screen::DisplayWidth()),
            static_cast<float>(eng::Screen::DisplayHeight())};
}

}  // namespace Qel
