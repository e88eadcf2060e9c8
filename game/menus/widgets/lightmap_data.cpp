/*
 * Switches the global lightmaps between the list saved in Start and an empty one.
 */
#include "game/menus/widgets/lightmap_data.h"

void lightmapData::Start() {
    lightmap_data = eng::LightmapSettings::Lightmaps();
}

void lightmapData::enableLightmaps() {
    eng::LightmapSettings::SetLightmaps(lightmap_data);
}

void lightmapData::disableLightmaps() {
    eng::LightmapSettings::SetLightmaps({});
}
