/*
 * Draws small scenes offscreen and judges them by the pixels read back or, for meshes, by the
 * backend's upload counter. Most tests call BuildBoxScene, change the camera, box, material or
 * light through the fixture's pointers, call Render and then read pixels, because a pixel shows
 * the last frame rendered and not the scene's present state. Expected colours are the float
 * channels times 255, and comparisons allow a tolerance or use wide limits where shading decides
 * the value. The scene loading test builds its camera in a registered scene instead.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/backend/sdl/scene_renderer.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/backend/frontend_fixture.h"

namespace eng::testing {
namespace {

class FrontendRenderTest : public FrontendTest {
protected:
    // A red box straight ahead of a camera on a solid dark background, and a directional light.
    void BuildBoxScene() {
        Entity& cameraEntity = Entity::Create("Main Camera");
        cameraEntity.SetTag(Camera::kMainCameraTag);
        camera_ = &cameraEntity.AddComponent<Camera>();
        camera_->SetClearFlags(CameraClear::SolidColor);
        // Expected background pixels follow from this value: 0.1 * 255 = 25.5, which the tests
        // look for as 26 in each channel.
        camera_->SetBackgroundColor({0.1f, 0.1f, 0.1f, 1});
        // The camera looks along +z, so from z = -3 it faces the box at the origin. The near face
        // is at z = -0.5, 2.5 m away.
        cameraEntity.GetTransform().SetPosition({0, 0, -3});

        box_ = &Entity::Create("Box");
        box_->AddComponent<MeshFilter>(Primitives::Get(PrimitiveType::Box));
        material_ = &Assets::CreateData<Material>("Materials/Red", "Red");
        material_->SetColor({1, 0, 0, 1});
        material_->SetFloat("_Glossiness", 0);
        box_->AddComponent<MeshRenderer>(Handle<Material>(material_));

        Entity& sun = Entity::Create("Sun");
        light_ = &sun.AddComponent<Light>();
    }

    Rgba8 BoxCentre() const { return PixelAt(kWidth / 2, kHeight / 2); }

    // These stay null until BuildBoxScene has run. They point at objects made through Entity and
    // Assets, and the fixture does not delete them.
    Camera* camera_ = nullptr;
    Entity* box_ = nullptr;
    Material* material_ = nullptr;
    Light* light_ = nullptr;
};

TEST_F(FrontendRenderTest, LitBoxImageTextAndButtonShowTheirPixels) {
    BuildBoxScene();
    // Light along the camera's view: the face the camera sees is fully lit.
    light_->GetTransform().SetRotation(Quat::Identity());

    Entity& panel = Widget("Panel", {10, 10, 80, 40});
    panel.AddComponent<Image>().SetColor({0, 0.5f, 1, 1});
    Entity& label = Widget("Label", {200, 180, 110, 40});
    auto& text = label.AddComponent<Text>("Lap 3");
    text.SetFontSize(28);
    text.SetColor(Color::White());
    Entity& buttonEntity = Widget("Button", {230, 10, 80, 40});
    buttonEntity.AddComponent<Image>().SetColor({0.2f, 0.8f, 0.2f, 1});
    buttonEntity.AddComponent<Button>();

    Render();

    const Rgba8 box = BoxCentre();
    EXPECT_GT(box.r, 200) << "the lit face is bright";
    EXPECT_LT(box.g, 20) << "and stays red";
    EXPECT_LT(box.b, 20);
    EXPECT_TRUE(Near(PixelAt(kWidth / 2, 5), 26, 26, 26)) << "background around the box";
    // The middle of the panel: x = 10 + 80 / 2 and y = 10 + 40 / 2. Its green of 0.5 comes out as
    // 128.
    EXPECT_TRUE(Near(PixelAt(50, 30), 0, 128, 255)) << "panel";
    EXPECT_TRUE(Near(PixelAt(270, 30), 51, 204, 51)) << "button";
    EXPECT_GT(BrightPixelsIn({200, 180, 110, 40}, 200), 40) << "text pixels in its rectangle";
    // A rectangle of the same size, 60 pixels lower and clear of the label. It shows that the
    // bright pixels counted above come from the text and not from the whole area.
    EXPECT_EQ(BrightPixelsIn({200, 120, 110, 40}, 200), 0) << "and none below it";
}

TEST_F(FrontendRenderTest, BoxFacingAwayFromTheLightKeepsOnlyAmbient) {
    BuildBoxScene();
    // Half a turn sends the light back towards the camera, so the face in view gets none of it
    // directly.
    light_->GetTransform().SetRotation(Quat::Euler(0, 180, 0));
    Render();
    const Rgba8 shaded = BoxCentre();
    EXPECT_GT(shaded.r, 40) << "ambient keeps it visible";
    EXPECT_LT(shaded.r, 160) << "but darker than lit";

    // With the light off, green can come only from emission, since the box's own colour has no
    // green. Red is not checked, as ambient light still adds some.
    light_->SetEnabled(false);
    material_->EnableKeyword("_EMISSION");
    material_->SetColor("_EmissionColor", {0, 1, 0, 1});
    Render();
    EXPECT_GT(BoxCentre().g, 230) << "emission glows without light";
}

TEST_F(FrontendRenderTest, CullingMaskAndViewportDecideWhatACameraDraws) {
    BuildBoxScene();
    box_->SetLayer(5);
    // The mask has one bit per layer. Clearing bit 5 hides the box and leaves the other layers
    // drawn.
    camera_->SetCullingMask(~(1u << 5));
    Render();
    EXPECT_TRUE(Near(BoxCentre(), 26, 26, 26)) << "a layer left out of the mask is not drawn";

    // The full mask has to come back first, or the box would stay hidden and the viewport check
    // would fail for the wrong reason.
    camera_->SetCullingMask(Camera::kEverything);
    camera_->SetViewportRect({0.5f, 0, 0.5f, 1});
    Render();
    // The viewport covers x from 0.5 to 1, so its centre is at 0.75 of the width. The limit of 60
    // is well above the background's 26.
    EXPECT_GT(PixelAt(kWidth * 3 / 4, kHeight / 2).r, 60) << "box centred in the right half";
}

TEST_F(FrontendRenderTest, MirrorCameraDrawsIntoATextureShownByAnImage) {
    BuildBoxScene();
    camera_->SetDepth(0);
    Entity& mirrorEntity = Entity::Create("Mirror");
    auto& mirror = mirrorEntity.AddComponent<Camera>();
    mirror.SetClearFlags(CameraClear::SolidColor);
    mirror.SetBackgroundColor({0, 0, 1, 1});
    mirror.SetInvertCulling(true);
    auto& texture = Assets::CreateData<RenderTexture>("Textures/Mirror", "Mirror", 64, 64);
    mirror.SetTargetTexture(Handle<RenderTexture>(&texture));
    // The mirror stands behind the box and is turned to look back at it, opposite the main camera.
    mirrorEntity.GetTransform().SetPosition({0, 0, 3});
    mirrorEntity.GetTransform().SetRotation(Quat::Euler(0, 180, 0));
    Widget("MirrorImage", {0, 160, 80, 80})
        .AddComponent<Image>()
        .SetTexture(Handle<Texture>(&texture));

    Render();
    // The image covers x 0 to 80 and y 160 to 240. This point is in its corner, where the box does
    // not reach, and (40, 200) below is its middle.
    const Rgba8 edge = PixelAt(2, 238);
    EXPECT_TRUE(Near(edge, 0, 0, 255)) << "the mirror's own background";
    // With culling inverted the mirror sees the box's inner (back) faces, shaded red.
    const Rgba8 inside = PixelAt(40, 200);
    EXPECT_GT(inside.r, 30);
    EXPECT_LT(inside.b, 60);
    EXPECT_GT(BoxCentre().r, 200) << "the main camera's culling is back to normal";
}

TEST_F(FrontendRenderTest, FogTurnsDistantSurfacesIntoTheFogColour) {
    BuildBoxScene();
    light_->GetTransform().SetRotation(Quat::Identity());
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor({0, 1, 0, 1});
    RenderSettings::SetFogDensity(1.0f);  // at 2.5 m almost nothing of the box is left
    Render();
    // Box and fog share no colour channel, so red left over or green not reached would both show
    // here.
    EXPECT_TRUE(Near(BoxCentre(), 0, 255, 0, 10));
}

TEST_F(FrontendRenderTest, ParticlesAndWorldTextFaceTheCamera) {
    BuildBoxScene();
    box_->SetActive(false);
    Entity& smoke = Entity::Create("Smoke");
    ParticleSystem::Settings settings;
    // The system must not emit by itself: the single particle placed below is the one whose pixel
    // is read.
    settings.playOnAwake = false;
    settings.startSize = 1;
    auto& particles = smoke.AddComponent<ParticleSystem>(settings);
    EmitParams at;
    at.position = Vec3{-1, 0, 0};
    // Zero velocity keeps the particle at the point that is later projected to the screen.
    at.velocity = Vec3{};
    at.startColor = Color{1, 0.5f, 0, 1};
    particles.Emit(at, 1);

    Entity& sign = Entity::Create("Sign");
    sign.GetTransform().SetPosition({1, 0, 0});
    auto& text = sign.AddComponent<TextMesh>();
    text.SetText("60");
    text.SetFontSize(50);
    text.SetCharacterSize(0.1f);  // half a metre tall
    Render();

    // The puff is brightest in its middle: orange over the dark background.
    const Vec3 puff = camera_->WorldToScreenPoint({-1, 0, 0});
    const Rgba8 p = PixelAt(static_cast<int>(puff.x), static_cast<int>(puff.y));
    EXPECT_GT(p.r, 150);
    // Comparing red with blue tells orange from a merely bright grey or white pixel.
    EXPECT_GT(p.r, p.b + 100);
    const Vec3 sign2d = camera_->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(BrightPixelsIn({sign2d.x - 30, sign2d.y - 20, 60, 40}, 200), 20) << "text glyphs";
}

TEST_F(FrontendRenderTest, MeshesUploadOnceAndAgainOnlyWhenEdited) {
    BuildBoxScene();
    // Taking the filter's own mesh before the first frame means that this mesh is the one
    // uploaded. Taken later, it would add an upload of its own to the count.
    Mesh& own = box_->GetComponent<MeshFilter>()->GetMesh();
    Render(3);
    EXPECT_EQ(backend_->Scene().Meshes().Uploads(), 1);
    // Recalculating counts as an edit even if the normals come out the same. The two frames that
    // follow share one new upload.
    own.RecalculateNormals();
    Render(2);
    EXPECT_EQ(backend_->Scene().Meshes().Uploads(), 2);
}

// Turns its camera's background from red to green when it starts.
class GreenOnStart : public Component {
public:
    void Start() override { GetComponent<Camera>()->SetBackgroundColor({0, 1, 0, 1}); }
};

TEST_F(FrontendRenderTest, ALoadedSceneIsFirstDrawnOnceItsStartsHaveRun) {
    SceneManager::Register("Painted", -1, [](Scene&) {
        Entity& entity = Entity::Create("Main Camera");
        auto& camera = entity.AddComponent<Camera>();
        camera.SetClearFlags(CameraClear::SolidColor);
        camera.SetBackgroundColor({1, 0, 0, 1});
        entity.AddComponent<GreenOnStart>();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Painted"));
    for (int frame = 1; frame <= 3; ++frame) {
        Render();
        // Checked after each frame, since a single early frame in red is the failure looked for.
        // The final check for green ensures that the scene was really drawn.
        EXPECT_FALSE(Near(PixelAt(kWidth / 2, kHeight / 2), 255, 0, 0))
            << "frame " << frame << " shows the scene as built, before its Start";
    }
    EXPECT_TRUE(Near(PixelAt(kWidth / 2, kHeight / 2), 0, 255, 0));
}

}  // namespace
}  // namespace eng::testing
