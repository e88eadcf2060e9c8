/*
 * Checks how cameras are ordered, what they see and how they convert between screen and world. The
 * fixture builds named cameras and box renderers in an otherwise empty scene, so lists and counts
 * can be compared exactly. The conversion test runs once for each view in a table and sends points
 * to the screen and back, then compares them with the ray through the same pixel. The last test
 * covers matrix overrides made by a listener that runs before each render.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class CameraTest : public testing::EngineTest {
protected:
    static Camera& MakeCamera(const char* name, float depth) {
        Camera& c = Entity::Create(name).AddComponent<Camera>();
        c.SetDepth(depth);
        return c;
    }
    // The box mesh is needed for the renderer to count as visible; a renderer without one is left
    // out, as the culling test shows.
    static MeshRenderer& MakeRenderer(const char* name, int layer) {
        Entity& e = Entity::Create(name);
        e.SetLayer(layer);
        e.AddComponent<MeshFilter>(Primitives::Get(PrimitiveType::Box));
        return e.AddComponent<MeshRenderer>();
    }
    // Comparing names instead of pointers lets a failed check print which camera is out of place.
    static std::vector<std::string> Names(const std::vector<Camera*>& cameras) {
        std::vector<std::string> out;
        for (const Camera* c : cameras)
            out.push_back(c->Name());
        return out;
    }
};

// Mirror comes first despite having the highest depth, because it draws into a texture that the
// screen cameras may show. The rest follow by depth: Grid at -1, then Player and Cinematic, both
// at 0. The disabled Minimap and the camera on the inactive Podium are missing.
TEST_F(CameraTest, DrawOrderIsTargetCamerasThenScreenCamerasByDepthEnabledOnly) {
    MakeCamera("Player", 0);
    MakeCamera("Grid", -1);
    MakeCamera("Minimap", 2).SetEnabled(false);
    Camera& mirror = MakeCamera("Mirror", 5);
    mirror.SetTargetTexture(
        &Assets::CreateData<RenderTexture>("Textures/Mirror", "Mirror", 256, 128));
    MakeCamera("Cinematic", 0);  // same depth as Player: keeps the order enabled
    Entity& inactive = Entity::Create("Podium");
    inactive.AddComponent<Camera>();
    inactive.SetActive(false);

    EXPECT_EQ(Names(Camera::AllCamerasInDrawOrder()),
              (std::vector<std::string>{"Mirror", "Grid", "Player", "Cinematic"}));
    // 256 / 128 = 2.
    EXPECT_FLOAT_EQ(mirror.Aspect(), 2.0f);  // the target's size, not the screen's
}

TEST_F(CameraTest, CullingMaskPicksRenderersByLayer) {
    MeshRenderer& driver = MakeRenderer("Driver", 9);
    MakeRenderer("Body", 0);
    MeshRenderer& hidden = MakeRenderer("Off", 0);
    hidden.SetEnabled(false);
    Entity& noMesh = Entity::Create("Empty");
    noMesh.AddComponent<MeshRenderer>();

    Camera& camera = MakeCamera("Chase", 0);
    std::vector<const MeshRenderer*> seen;
    camera.CollectVisible(seen);
    // Driver and Body; the disabled renderer and the one without a mesh do not count.
    EXPECT_EQ(seen.size(), 2u);

    camera.SetCullingMask(Camera::kEverything & ~(1u << 9));  // first-person: no driver model
    // The same vector is passed again without being cleared. The count of one proves that
    // CollectVisible replaces the old content instead of adding to it.
    camera.CollectVisible(seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]->Name(), "Body");

    // Layer 9 is let in again first, so that only the inactive entity can be the reason the driver
    // is still missing.
    camera.SetCullingMask(camera.CullingMask() | (1u << 9));
    driver.GetEntity().SetActive(false);
    camera.CollectVisible(seen);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTagged) {
    MakeCamera("Other", 0);
    // An enabled camera without the tag is not taken as a substitute.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = MakeCamera("A", 0);
    a.GetEntity().SetTag("MainCamera");
    Camera& b = MakeCamera("B", 0);
    b.GetEntity().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &b);
}

// One camera set-up for the round trip: projection, pose and the part of the screen it draws to,
// given in fractions of the screen.
struct ViewCase {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Rect viewport;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraRoundTrip, ScreenAndWorldPointsAndRaysAgree) {
    const ViewCase& c = GetParam();
    // A fixed size keeps the aspect ratio and the pixel positions the same for every case.
    Display::SetSize(1600, 900);
    Camera& camera = MakeCamera("Cam", 0);
    camera.GetTransform().SetPositionAndRotation(c.position, Quat::Euler(c.euler));
    camera.SetOrthographic(c.orthographic);
    camera.SetViewportRect(c.viewport);
    const Transform& t = camera.GetTransform();

    // The points are given in the camera's own space, so their z is the distance that the screen
    // point must report, whatever way the camera is turned.
    for (const Vec3 local : {Vec3{0, 0, 10}, Vec3{-2, 1.5f, 7}, Vec3{3, -2, 40}}) {
        const Vec3 world = t.TransformPoint(local);
        const Vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-3f);  // z is the distance in front of the camera
        const Vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(Vec3::Distance(back, world), 0, 2e-3f) << c.name;

        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        const Vec3 toPoint = world - ray.origin;
        // The dot product gives how far along the ray the point lies, which holds only for a
        // direction of length one. If the ray passes through the point, the nearest place on it is
        // the point itself.
        const Vec3 closest = ray.GetPoint(Vec3::Dot(toPoint, ray.direction));
        EXPECT_NEAR(Vec3::Distance(closest, world), 0, 2e-3f) << c.name;
        // Rays start on the near plane and not at the camera's position. The distance is measured
        // along the forward axis, so it is the same for rays towards the edge of the view.
        EXPECT_NEAR(Vec3::Dot(ray.origin - t.Position(), t.Forward()), camera.NearClipPlane(),
                    1e-3f);
    }
    const Rect pixels = camera.PixelRect();
    // The centre is that of the camera's own viewport, not of the screen. For the "Viewport" case
    // it lies at (0.5 + 0.25) * 1600 = 1200 pixels across, and the ray through it must still run
    // straight ahead.
    const Ray centre = camera.ScreenPointToRay(pixels.Center());
    EXPECT_NEAR(Vec3::Dot(centre.direction, t.Forward()), 1, 1e-5f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraRoundTrip,
    ::testing::Values(ViewCase{"Level", false, {0, 1, 0}, {0, 0, 0}, {0, 0, 1, 1}},
                      ViewCase{"Turned", false, {5, 3, -2}, {20, 135, 0}, {0, 0, 1, 1}},
                      ViewCase{"Viewport", false, {0, 0, 0}, {0, -30, 0}, {0.5f, 0.5f, 0.5f, 0.5f}},
                      ViewCase{"Ortho", true, {1, 10, 1}, {60, 10, 0}, {0, 0, 1, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CameraTest, ProjectionOverrideLastsUntilResetAndPreCullRunsEachRender) {
    Camera& mirror = MakeCamera("Mirror", 1);
    const Mat4 normal = mirror.ProjectionMatrix();
    int runs = 0;
    // The listener resets both matrices before it flips, since an override stays until it is reset
    // and the flip would otherwise be applied to an already flipped matrix.
    mirror.AddPreCullListener([&](Camera& cam) {
        ++runs;
        cam.ResetWorldToCameraMatrix();
        cam.ResetProjectionMatrix();
        // Multiplied on the right, the scale turns y over before the projection is applied.
        cam.SetProjectionMatrix(cam.ProjectionMatrix() * Mat4::Scale({1, -1, 1}));
        // Mirroring one axis reverses the winding of every triangle, so the culled side has to be
        // swapped too.
        cam.SetInvertCulling(true);
    });
    RunFrames(3);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(mirror.InvertCulling());
    // Flipped once, not once per frame: each pre-cull starts from the reset matrix.
    const Vec3 up = mirror.WorldToViewportPoint(mirror.GetTransform().TransformPoint({0, 1, 5}));
    // The point is one unit above the view axis and would normally land in the upper half, above
    // 0.5; the flip puts it in the lower half.
    EXPECT_LT(up.y, 0.5f);
    mirror.ResetProjectionMatrix();
    EXPECT_EQ(mirror.ProjectionMatrix(), normal);

    mirror.SetFieldOfView(500);
    // The field of view is cut to 179 degrees; at 180 the tangent of the half angle has no finite
    // value.
    EXPECT_FLOAT_EQ(mirror.FieldOfView(), 179.0f);
}

}  // namespace
}  // namespace eng
