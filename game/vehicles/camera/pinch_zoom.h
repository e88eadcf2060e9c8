#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"

namespace Vrek {

// Two-finger pinch zoom of a camera: orthographic size, or field of view.
class PinchZoom : public eng::Component {
public:
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;
    eng::Handle<eng::Camera> camera;

    void Update() override;
};

}  // namespace Vrek
