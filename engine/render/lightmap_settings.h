#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace eng {

// One baked lightmap of a scene: its light and its directions.
struct LightmapData {
    Handle<Texture> lightmapColor;
    Handle<Texture> lightmapDir;
};

// The scene's list of baked lightmaps. A model only: the front end draws no baked lighting, so an
// empty list and a full one render alike. Emptied at every engine reset.
class LightmapSettings {
public:
    static const std::vector<LightmapData>& Lightmaps();
    static void SetLightmaps(std::vector<LightmapData> lightmaps);
};

}  // namespace eng
