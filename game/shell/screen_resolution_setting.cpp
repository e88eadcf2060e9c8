/*
 * Reads the quality level and the native size once, at start, turns the level into a fraction and
 * applies it. SetResolution works from the stored size, so it gives a meaningful result only after
 * Start has filled that in.
 */
#include "game/shell/screen_resolution_setting.h"

#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "game/shell/native_screen_resolution.h"

void ScreenResolutionSetting::Start() {
    qualityLevel = eng::QualitySettings::GetQualityLevel();
    size = Qel::NativeScreenResolution::NativeSize();
    // The scene's own fraction goes in as the fallback, so it survives only for levels above 2.
    resPref = FractionFor(qualityLevel, resPref);
    SetResolution(resPref);
}

void ScreenResolutionSetting::SetResolution(float f) {
    // The casts drop the fractional part: a side of 1125 at 0.75 gives 843.75 and becomes 843.
    eng::Screen::SetResolution(static_cast<int>(size.x * f), static_cast<int>(size.y * f),
                               FullScreenMode());
}

bool ScreenResolutionSetting::FullScreenMode() {
    const eng::RuntimePlatform platform = eng::Application::Platform();
    return platform == eng::RuntimePlatform::Android || platform == eng::RuntimePlatform::IOS ||
           eng::Screen::FullScreen();
}

float ScreenResolutionSetting::FractionFor(int level, float current) {
    if (level <= 0) return 0.6f;
    if (level == 1) return 0.75f;
    if (level == 2) return 1.0f;
    return current;
}
