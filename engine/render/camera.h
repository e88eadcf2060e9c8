#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

namespace eng {

class MeshRenderer;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// A view of the scene. The camera sits at its transform and looks along its forward axis (+Z).
// Screen points are in pixels of the Display (or of the target texture), from the bottom-left
// corner, x right and y up; their z is the distance in front of the camera along its forward axis.
// Viewport points are the same in 0..1 of the camera's rect.
class Camera final : public Component {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;

    void OnEnable() override;
    void OnDisable() override;

    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Vertical field of view in degrees, kept within 0.00001..179.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units, for an orthographic camera.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // The part of the screen (or target) drawn, in 0..1; default the whole of it.
    Rect ViewportRect() const { return rect_; }
    void SetViewportRect(Rect rect) { rect_ = rect; }
    Rect PixelRect() const;
    float Aspect() const;

    // Bit n set: entities on layer n are drawn.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const;

    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear clear) { clear_ = clear; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }

    // Null: the camera draws to the screen.
    RenderTexture* TargetTexture() const { return target_.Get(); }
    void SetTargetTexture(Handle<RenderTexture> target) { target_ = target; }

    // While this camera draws, the front end culls front faces instead of back faces.
    bool InvertCulling() const { return invertCulling_; }
    void SetInvertCulling(bool invert) { invertCulling_ = invert; }

    // The view matrix: world to camera space (camera space looks down +Z, see Mat4). Follows the
    // transform unless set; Reset goes back to following it.
    Mat4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& view) { viewOverride_ = view; }
    void ResetWorldToCameraMatrix() { viewOverride_.reset(); }
    // Follows field of view, planes and aspect unless set; Reset goes back to following them.
    Mat4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Mat4& projection) { projectionOverride_ = projection; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    bool HasProjectionOverride() const { return projectionOverride_.has_value(); }

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    // From the near plane through the screen point (x, y in pixels), for the game's ray casts.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // Runs at the render phase of every frame, before the camera is drawn (for cameras that
    // adjust their matrices or culling for the coming draw, like a mirror).
    void AddPreCullListener(std::function<void(Camera&)> listener);
    void RemoveAllPreCullListeners() { runtime_.preCull.clear(); }
    void RunPreCull();

    // Enabled renderers on this camera's layers, for the front end to draw.
    void CollectVisible(std::vector<const MeshRenderer*>& out) const;

    // The first enabled camera, in the order enabled, tagged "MainCamera"; null when none.
    static Camera* Main();
    // Enabled cameras on active entities in the order the front end draws them: cameras with a
    // target texture first (so their images are ready), then the screen cameras; each group by
    // depth, lowest first, equal depths in the order enabled.
    static std::vector<Camera*> AllCamerasInDrawOrder();
    // The same into a reused list (no allocation once it has grown).
    static void AllCamerasInDrawOrder(std::vector<Camera*>& out);
    static std::span<const Handle<Camera>> Enabled();

private:
    Mat4 FollowingProjection() const;
    Vec2 TargetSize() const;

    float depth_ = 0;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    Rect rect_{0, 0, 1, 1};
    uint32_t cullingMask_ = kEverything;
    CameraClear clear_ = CameraClear::Skybox;
    Color background_{0.19215687f, 0.3019608f, 0.4745098f, 1};
    Handle<RenderTexture> target_;
    bool invertCulling_ = false;
    std::optional<Mat4> viewOverride_;
    std::optional<Mat4> projectionOverride_;
    struct Runtime {
        std::vector<std::function<void(Camera&)>> preCull;  // stay with the original
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
