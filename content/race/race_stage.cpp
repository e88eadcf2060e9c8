/*
 * Builds the start-light gantry and the cameras of a race on an oval. Both builders place things
 * by sampling OvalPath and take widths from OvalTrackData. The lamps share one material, which
 * StartLightControl receives with a texture for each state, so a single change shows on all of
 * them. The new cameras start disabled and go with the grid camera to CameraManager, which is
 * activated only once it has all three.
 */
#include "content/race/race_stage.h"

#include <fmt/core.h>

#include <vector>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_data.h"
#include "content/visuals/grid_camera.h"
#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/texture.h"
#include "game/race/start_light_control.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/camera_shake.h"
#include "game/vehicles/camera/cinematic_camera.h"
#include "game/vehicles/camera/player_camera.h"

namespace content {

namespace {

using eng::Vec3;

constexpr int kLamps = 5;
constexpr float kGantryHeight = 6.5f;
constexpr float kLampSize = 0.8f;
constexpr int kTracksidePositions = 10;
constexpr float kTracksideHeight = 7;
constexpr float kTracksideBeyondWall = 5;

void Draw(eng::Entity& e, eng::PrimitiveType shape, eng::Handle<eng::Material> material) {
    e.AddComponent<eng::MeshFilter>(eng::Primitives::Get(shape));
    e.AddComponent<eng::MeshRenderer>(material);
}

// Position and scale are local to the parent. On the gantry, x runs across the track, y up and z
// along it.
eng::Entity& Piece(eng::Transform& parent, const std::string& name, Vec3 at, Vec3 scale,
                   eng::PrimitiveType shape, eng::Handle<eng::Material> material) {
    eng::Entity& e = eng::Entity::Create(name, parent);
    e.GetTransform().SetLocalPosition(at);
    e.GetTransform().SetLocalScale(scale);
    Draw(e, shape, material);
    return e;
}

eng::Handle<eng::Texture> SolidTexture(std::string_view name, eng::Color colour) {
    const auto texture = eng::Texture::Named(name);
    // The texture is shared by name, so it is filled only while it has no pixels and later races
    // reuse it. The vector's 4 entries must match the 2 x 2 size.
    if (texture && texture->Pixels().empty())
        texture->SetPixels(2, 2, std::vector<eng::Rgba8>(4, colour.ToRGBA8()));
    return texture;
}

// The lamps' one material for the whole run; each race starts it red.
eng::Handle<eng::Material> LampMaterial() {
    constexpr std::string_view kPath = "Materials/StartLamps";
    // A later race gets the existing material back, in whatever state the last race left it,
    // instead of creating a second one at the same path.
    if (eng::Assets::HasData(kPath)) return eng::Assets::Load<eng::Material>(kPath);
    auto& lamp = eng::Assets::CreateData<eng::Material>(kPath, "StartLamps");
    // Almost black, so the colour seen on a lamp comes from the emissive texture.
    lamp.SetColor({0.08f, 0.08f, 0.08f, 1});
    return &lamp;
}

}  // namespace

void BuildStartLights(const OvalPath& path, const OvalTrackData& track,
                      Vrek::StartLightControl& lights) {
    const OvalPath::Sample line = path.At(track.startDistance);
    // Reaches over the track and the outfield on both sides. With a track of 12 and an outfield of
    // 3 the span is 18, which puts the posts at -9 and 9.
    const float span = track.trackWidth + 2 * track.outfieldWidth;
    eng::Entity& gantry = eng::Entity::Create("StartLights");
    gantry.GetTransform().SetPosition(line.point);
    // Turns the gantry to face along the track, which makes its local x the direction across it.
    // The post and lamp offsets below depend on this.
    gantry.GetTransform().SetForward(line.tangent);
    eng::Transform& g = gantry.GetTransform();
    const auto steel = SharedMaterial("GantrySteel", {0.32f, 0.34f, 0.38f, 1}, 0.4f);
    for (const float side : {-1.0f, 1.0f}) {
        Piece(g, side < 0 ? "PostInside" : "PostOutside", {side * span / 2, kGantryHeight / 2, 0},
              {0.35f, kGantryHeight, 0.35f}, eng::PrimitiveType::Box, steel);
    }
    Piece(g, "Beam", {0, kGantryHeight, 0}, {span, 0.5f, 0.5f}, eng::PrimitiveType::Box, steel);
    // Hangs 0.75 below the beam's centre, at a height of 5.75. Its width follows the lamp count: 5
    // x 1.1 + 0.4 = 5.9.
    eng::Entity& housing =
        Piece(g, "LampHousing", {0, kGantryHeight - 0.75f, 0}, {kLamps * 1.1f + 0.4f, 1.1f, 0.5f},
              eng::PrimitiveType::Box, SharedMaterial("LampHousing", {0.05f, 0.05f, 0.05f, 1}));
    const auto lamp = LampMaterial();
    for (int i = 0; i < kLamps; ++i) {
        // Centres the row on the gantry: lamps 0 to 4 land at -2.2, -1.1, 0, 1.1 and 2.2.
        const float x = (static_cast<float>(i) - (kLamps - 1) / 2.0f) * 1.1f;
        // Facing both ways down the straight, so the grid and the bend both see them.
        for (const float face : {-1.0f, 1.0f}) {
            // The housing is 0.5 deep, so its faces lie at 0.25. An offset of 0.28 lets the
            // flattened spheres stand out of it instead of being buried.
            Piece(g, fmt::format("Lamp{}{}", i + 1, face < 0 ? "Back" : "Front"),
                  {x, housing.GetTransform().LocalPosition().y, face * 0.28f},
                  {kLampSize, kLampSize, 0.1f}, eng::PrimitiveType::Sphere, lamp);
        }
    }
    lights.startLightMaterial = lamp;
    lights.redEmissiveTexture = SolidTexture("StartLampRed", {1, 0.1f, 0.05f, 1});
    lights.grnEmissiveTexture = SolidTexture("StartLampGreen", {0.1f, 1, 0.2f, 1});
    lights.offEmissiveTexture = SolidTexture("StartLampOff", {0, 0, 0, 1});
}

void BuildRaceCameras(const eng::Transform& grid, const OvalPath& path, const OvalTrackData& track,
                      int field) {
    eng::Camera& gridCamera = PlaceGridCamera(grid, field);

    eng::Entity& chase = eng::Entity::Create("PlayerCamera");
    chase.SetTag(eng::Camera::kMainCameraTag);
    // Starts from the grid camera's pose, so the player camera has a sensible view before it first
    // follows a car.
    chase.GetTransform().SetPosition(gridCamera.GetTransform().Position());
    chase.GetTransform().SetRotation(gridCamera.GetTransform().Rotation());
    auto& chaseCamera = chase.AddComponent<eng::Camera>();
    chaseCamera.SetFieldOfView(60);
    chaseCamera.SetFarClipPlane(1500);
    // This camera and the cinematic one carry the same main-camera tag, so both stay off until
    // CameraManager chooses.
    chaseCamera.SetEnabled(false);
    // Higher and further back than the component's defaults: the field stays in view over the
    // player's roof and a car close behind does not swallow the camera.
    auto& view = chase.AddComponent<Vrek::PlayerCamera>();
    view.distance = 7;
    view.height = 2.6f;
    view.lookAtHeight = 1.2f;
    // After the view, so it shakes the placed camera.
    chase.AddComponent<Vrek::CameraShake>();

    eng::Entity& positions = eng::Entity::Create("CinematicPositions");
    // Measured from the centre line to beyond the outer wall. With a track of 12, an outfield of 3
    // and a wall of 0.5 it is 6 + 3 + 0.5 + 5 = 14.5.
    const float out =
        track.trackWidth / 2 + track.outfieldWidth + track.wallThickness + kTracksideBeyondWall;
    for (int i = 0; i < kTracksidePositions; ++i) {
        // Spaces the places evenly from the path's start. On a lap of 1000 they fall at 0, 100 and
        // so on to 900; the full length is left out because it would repeat the first.
        const float d = path.Length() * static_cast<float>(i) / kTracksidePositions;
        const OvalPath::Sample s = path.At(d);
        eng::Entity& place =
            eng::Entity::Create(fmt::format("Trackside{}", i + 1), positions.GetTransform());
        place.GetTransform().SetPosition(s.point + s.outward * out + Vec3::Up() * kTracksideHeight);
    }
    eng::Entity& cinema = eng::Entity::Create("CinematicCamera");
    cinema.SetTag(eng::Camera::kMainCameraTag);
    auto& cinemaCamera = cinema.AddComponent<eng::Camera>();
    cinemaCamera.SetFieldOfView(40);
    cinemaCamera.SetFarClipPlane(1500);
    cinemaCamera.SetEnabled(false);
    // The camera is given the parent, so further positions can be added as its children.
    cinema.AddComponent<Vrek::CinematicCamera>().CameraPositionsParent = &positions.GetTransform();

    eng::Entity& switcher = eng::Entity::Create("CameraManager");
    // Kept inactive while its fields are filled, so the manager does not start work with a camera
    // missing.
    switcher.SetActive(false);
    auto& cameras = switcher.AddComponent<Vrek::CameraManager>();
    cameras.startingGridCamera = &gridCamera;
    cameras.playerCamera = &chaseCamera;
    cameras.cinematicCamera = &cinemaCamera;
    switcher.SetActive(true);
}

}  // namespace content
