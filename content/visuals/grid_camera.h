#pragma once

namespace eng {
class Camera;
class Transform;
}  // namespace eng

namespace content {

// The scene's main camera, fixed above and behind the first `slots` spawn points under `grid`
// (front row first) and looking up the grid, so every car on it is in view.
eng::Camera& PlaceGridCamera(const eng::Transform& grid, int slots);

}  // namespace content
