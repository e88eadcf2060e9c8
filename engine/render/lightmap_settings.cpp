/*
 * Keeps one lightmap list for the whole process in a function-local static that the getter and the
 * setter both reach through Current().
 */
#include "engine/render/lightmap_settings.h"

#include <utility>

#include "engine/core/engine.h"

namespace eng {
namespace {

std::vector<LightmapData>& Current() {
    static std::vector<LightmapData> lightmaps;
    // Initialised once, on first use, so repeated calls don't pile up reset hooks.
    static const bool hooked = [] {
        Engine::AddResetHook([] { lightmaps.clear(); });
        return true;
    }();
    (void)hooked;
    return lightmaps;
}

}  // namespace

const std::vector<LightmapData>& LightmapSettings::Lightmaps() {
    return Current();
}

void LightmapSettings::SetLightmaps(std::vector<LightmapData> lightmaps) {
    Current() = std::move(lightmaps);
}

}  // namespace eng
