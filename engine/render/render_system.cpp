/*
 * Runs the pre-cull of each camera in draw order, holding the camera pointers only during Render.
 */
#include "engine/render/render_system.h"

#include "engine/render/camera.h"

namespace eng {

void RenderSystem::Render() {
    Camera::AllCamerasInDrawOrder(cameras_);
    for (Camera* camera : cameras_)
        camera->RunPreCull();
    cameras_.clear();
}

void RenderSystem::Ensure() {
    Engine::GetOrAddSystem<RenderSystem>();
}

}  // namespace eng
