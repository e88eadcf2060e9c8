/*
 * Turns camera settings into view and projection matrices, converts points between world, viewport
 * and screen space, and lists what is to be drawn. Enabling a camera puts it in one shared list,
 * from which the main camera and the draw order are taken. Conversions in both directions go
 * through the same two matrix getters, so an overridden matrix affects points and rays alike.
 * Screen conversions are the viewport ones with the pixel rectangle applied on top.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/insertion_sort.h"
#include "engine/render/display.h"
#include "engine/render/enabled_list.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

EnabledList<Camera>& Registry() {
    static EnabledList<Camera> list;
    return list;
}

struct NearFar {
    Vec3 nearPoint;
    Vec3 farPoint;
};

// The world points on the near and far planes behind a viewport point.
NearFar Unproject(const Camera& camera, Vec2 viewport) {
    // Inverting projection times view leads from clip space straight back to the world. Viewport
    // 0..1 is first stretched to -1..1, so the centre (0.5, 0.5) becomes (0, 0); z -1 is the near
    // plane and 1 the far plane.
    const Mat4 inverse = (camera.ProjectionMatrix() * camera.WorldToCameraMatrix()).Inverse();
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    return {inverse.MultiplyPoint({x, y, -1}), inverse.MultiplyPoint({x, y, 1})};
}

}  // namespace

void Camera::OnEnable() {
    RenderSystem::Ensure();
    Registry().Add(*this);
}

void Camera::OnDisable() {
    Registry().Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = Mathf::Clamp(degrees, 1e-5f, 179.0f);
}

Vec2 Camera::TargetSize() const {
    if (const RenderTexture* target = target_.Get()) {
        return {static_cast<float>(target->Width()), static_cast<float>(target->Height())};
    }
    return Display::Size();
}

Rect Camera::PixelRect() const {
    const Vec2 size = TargetSize();
    // The edges are clamped, not the size, so a rect hanging off the target loses the part
    // outside: x from -0.25 to 0.25 on a target 800 wide gives pixels 0 to 200.
    const float x0 = Mathf::Clamp01(rect_.XMin()), x1 = Mathf::Clamp01(rect_.XMax());
    const float y0 = Mathf::Clamp01(rect_.YMin()), y1 = Mathf::Clamp01(rect_.YMax());
    return Rect::MinMaxRect(x0 * size.x, y0 * size.y, x1 * size.x, y1 * size.y);
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

bool Camera::DrawsLayer(int layer) const {
    // The range is tested first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined.
    return layer >= 0 && layer < 32 && ((cullingMask_ >> layer) & 1u) != 0;
}

Mat4 Camera::WorldToCameraMatrix() const {
    if (viewOverride_) return *viewOverride_;
    const Transform& t = GetTransform();
    // Unit scale keeps the entity's own scale out of the view, so depths stay in world units.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::FollowingProjection() const {
    const float aspect = Aspect();
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * aspect;
        return Mat4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Mat4::Perspective(fieldOfView_, aspect, near_, far_);
}

Mat4 Camera::ProjectionMatrix() const {
    return projectionOverride_ ? *projectionOverride_ : FollowingProjection();
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Mat4 view = WorldToCameraMatrix();
    const Vec4 viewPoint = view * ToVec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * viewPoint;
    // Only an exact zero is replaced, to avoid dividing by it. A negative w is kept, so callers
    // must check the returned z to tell whether a point lies behind the camera.
    const float w = clip.w != 0 ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, viewPoint.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const Rect pixels = PixelRect();
    return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const NearFar line = Unproject(*this, {viewport.x, viewport.y});
    const Mat4 view = WorldToCameraMatrix();
    const float zNear = view.MultiplyPoint3x4(line.nearPoint).z;
    const float zFar = view.MultiplyPoint3x4(line.farPoint).z;
    const float span = zFar - zNear;
    // Depth grows linearly along the line, so its share of the span places the point: with planes
    // at 1 and 101, depth 51 gives t = 0.5. It isn't clamped, so depths outside the planes
    // extrapolate.
    const float t = span != 0 ? (viewport.z - zNear) / span : 0.0f;
    return line.nearPoint + (line.farPoint - line.nearPoint) * t;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Rect pixels = PixelRect();
    const float w = pixels.width > 0 ? pixels.width : 1.0f;
    const float h = pixels.height > 0 ? pixels.height : 1.0f;
    return ViewportToWorldPoint({(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z});
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const NearFar line = Unproject(*this, viewport);
    // The ray starts on the near plane, so distances along it aren't measured from the camera's
    // position.
    return {line.nearPoint, (line.farPoint - line.nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Rect pixels = PixelRect();
    const float w = pixels.width > 0 ? pixels.width : 1.0f;
    const float h = pixels.height > 0 ? pixels.height : 1.0f;
    return ViewportPointToRay({(screen.x - pixels.x) / w, (screen.y - pixels.y) / h});
}

void Camera::AddPreCullListener(std::function<void(Camera&)> listener) {
    runtime_.preCull.push_back(std::move(listener));
}

void Camera::RunPreCull() {
    // Indexing and rereading the size let a listener add others, which then run in this same pass;
    // iterators could be invalidated by the growth.
    for (size_t i = 0; i < runtime_.preCull.size(); ++i) {
        const auto listener = runtime_.preCull[i];  // a listener may clear the list
        listener(*this);
    }
}

void Camera::CollectVisible(std::vector<const MeshRenderer*>& out) const {
    out.clear();
    for (const Handle<MeshRenderer>& h : MeshRenderer::Enabled()) {
        const MeshRenderer* renderer = h.Get();
        if (renderer == nullptr || renderer->DrawnMesh() == nullptr) continue;
        if (DrawsLayer(renderer->GetEntity().Layer())) out.push_back(renderer);
    }
}

Camera* Camera::Main() {
    for (const Handle<Camera>& h : Registry().Items()) {
        Camera* camera = h.Get();
        if (camera != nullptr && camera->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

std::span<const Handle<Camera>> Camera::Enabled() {
    return Registry().Items();
}

void Camera::AllCamerasInDrawOrder(std::vector<Camera*>& out) {
    out.clear();
    for (const Handle<Camera>& h : Registry().Items()) {
        if (Camera* camera = h.Get()) out.push_back(camera);
    }
    // Equal depths compare as equivalent, so their enabled order holds only while the sort is
    // stable.
    InsertionSort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        const bool aTarget = a->TargetTexture() != nullptr, bTarget = b->TargetTexture() != nullptr;
        if (aTarget != bTarget) return aTarget;
        return a->Depth() < b->Depth();
    });
}

std::vector<Camera*> Camera::AllCamerasInDrawOrder() {
    std::vector<Camera*> out;
    AllCamerasInDrawOrder(out);
    return out;
}

}  // namespace eng
