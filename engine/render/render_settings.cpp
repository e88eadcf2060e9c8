/*
 * Keeps the ambient and fog values in one static Settings object that the accessors reach through
 * Current.
 */
#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {
namespace {

struct Settings {
    Color ambient{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
};

Settings& Current() {
    static Settings settings;
    // A static initialiser runs once, so the reset hook is added on first use and not again on
    // later calls.
    static const bool hooked = [] {
        Engine::AddResetHook([] { RenderSettings::ResetToDefaults(); });
        return true;
    }();
    (void)hooked;
    return settings;
}

}  // namespace

Color RenderSettings::AmbientLight() {
    return Current().ambient;
}
void RenderSettings::SetAmbientLight(Color c) {
    Current().ambient = c;
}
bool RenderSettings::Fog() {
    return Current().fog;
}
void RenderSettings::SetFog(bool on) {
    Current().fog = on;
}
Color RenderSettings::FogColor() {
    return Current().fogColor;
}
void RenderSettings::SetFogColor(Color c) {
    Current().fogColor = c;
}
float RenderSettings::FogDensity() {
    return Current().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    // A negative density is stored as 0.
    Current().fogDensity = std::max(density, 0.0f);
}
void RenderSettings::ResetToDefaults() {
    // Assigns a fresh Settings, so the member initialisers above are what defines the defaults.
    Current() = Settings{};
}

}  // namespace eng
