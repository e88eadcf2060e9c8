#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/lightmap_settings.h"

// Holds the scene's baked lightmaps so the scene's controls can switch them off and on again.
class lightmapData : public eng::Component {
public:
    std::vector<eng::LightmapData> lightmap_data;  // taken before the first frame

    void Start() override;

    void enableLightmaps();
    void disableLightmaps();
};
