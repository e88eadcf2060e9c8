#pragma once

namespace eng {
class Camera;
}

// Something that can drive the online scene's main camera (OnlineGameManager hands it over).
class ICameraController {
public:
    // Drives `cam` for this frame; false when it can no longer do so.
    virtual bool ControlCamera(eng::Camera* cam) = 0;

protected:
    ~ICameraController() = default;
};
