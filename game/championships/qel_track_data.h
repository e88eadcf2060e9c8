#pragma once

#include <string>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace Vrek {

// A track as the championships and the menus name it: the scene a round loads and what is shown
// of it. One per track scene.
class QelTrackData : public eng::Asset {
public:
    using eng::Asset::Asset;

    std::string scene;
    std::string trackName;
    std::string trackDescription;
    float trackLength = 0;  // metres
    eng::Handle<eng::Texture> trackImage;
    eng::Handle<eng::Texture> trackMinimap;
    eng::Handle<eng::Texture> trackIcon;
    std::string uniqueID;
};

}  // namespace Vrek
