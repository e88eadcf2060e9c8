#pragma once

#include "engine/core/component.h"
#include "engine/physics/layers.h"

namespace Vrek {

// The mirror's settings, as the scene authors them; its object rides on the main camera.
class MirrorScript : public eng::Component {
public:
    int MaximumPerPixelLights = 2;
    int TextureSize = 768;
    float ClipPlaneOffset = 0.07f;
    float FarClipPlane = 1000;
    eng::LayerMask ReflectLayers = eng::Layers::kAll;
    bool AddFlareLayer = false;
    bool NormalIsForward = true;
    float AspectRatio = 0;
    bool MirrorRecursion = false;

    void Start() override;
};

}  // namespace Vrek
