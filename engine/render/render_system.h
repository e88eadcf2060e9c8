#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Camera;

// The render phase of the frame: runs every drawn camera's pre-cull listeners in draw order. A
// front end then draws (Engine::Tick's drawer), from Camera::AllCamerasInDrawOrder and the UI draw
// list; headless nothing more happens.
class RenderSystem final : public EngineSystem {
public:
    void Render() override;
    // Makes sure the system runs in this engine (called when a camera is enabled).
    static void Ensure();

private:
    std::vector<Camera*> cameras_;  // reused each frame
};

}  // namespace eng
