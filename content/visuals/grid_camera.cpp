/*
 * Derives the camera's pose from two points, the first and the last slot in use. The direction
 * from last to first is the way the grid faces, and every offset is measured along it, so the view
 * suits a grid at any heading.
 */
#include "content/visuals/grid_camera.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace content {

namespace {

constexpr float kBack = 13;
constexpr float kHeight = 5.5f;
constexpr float kAside = 3;
constexpr float kLookPastFront = 12;

}  // namespace

eng::Camera& PlaceGridCamera(const eng::Transform& grid, int slots) {
    eng::Entity& entity = eng::Entity::Create("Main Camera");
    entity.SetTag(eng::Camera::kMainCameraTag);
    auto& camera = entity.AddComponent<eng::Camera>();
    camera.SetFieldOfView(55);
    camera.SetFarClipPlane(1500);
    const int last = std::min(slots, grid.ChildCount()) - 1;
    // With fewer than two slots there is no direction to take, so the camera keeps its default
    // pose.
    if (last < 1) return camera;
    const eng::Vec3 front = grid.GetChild(0).Position();
    const eng::Vec3 back = grid.GetChild(last).Position();
    const eng::Vec3 ahead = (front - back).Normalized();
    // With ahead (0, 0, 1) this gives (1, 0, 0).
    const eng::Vec3 side = eng::Vec3::Cross(eng::Vec3::Up(), ahead);
    entity.GetTransform().SetPosition(back - ahead * kBack + eng::Vec3::Up() * kHeight +
                                      side * kAside);
    entity.GetTransform().LookAt(front + ahead * kLookPastFront);
    return camera;
}

}  // namespace content
