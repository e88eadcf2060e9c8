/*
 * Registers the championship club room under TeamsChampionshipsUI::kSceneName and builds it when
 * the scene callback runs. BuildHub makes one entity for the room and another that carries the
 * TeamsChampionshipsUI component, then the helpers fill in that component's coin, view markers and
 * camera. Boards, lights and markers are placed from the same constants, so they stay lined up
 * when one is moved. The markers must exist before the camera, which starts at the first of them,
 * and the canvas comes last, bound to a component whose room fields are set.
 */
#include "content/championships/hub_scene.h"

#include "content/championships/hub_parts.h"
#include "content/menus/showroom_parts.h"
#include "content/race/race_hud.h"
#include "content/shell/logo_scene.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/championships/coin_flip.h"
#include "game/championships/teams_championships_ui.h"

namespace content {

namespace {

using eng::PrimitiveType;
using eng::Vec3;
using Vrek::TeamsChampionshipsUI;
using namespace showroom;

// The 13 wide slates centred at x -9 and 9 span -15.5 to -2.5 and 2.5 to 15.5, which leaves a gap
// of 5 between them. At z 9.7 the back of the frame, 0.1 behind the centre, meets the front face
// of the back wall at 9.8.
constexpr Vec3 kBoard1{-9, 3.7f, 9.7f};
constexpr Vec3 kBoard2{9, 3.7f, 9.7f};
constexpr Vec3 kCoinSpot{0, 0, 1};
constexpr Vec3 kBoardSize{13, 6.6f, 0.15f};
// Where the camera stands to read a board: straight in front of it.
constexpr Vec3 kReadingDistance{0, -0.1f, -9.4f};
constexpr eng::Color kWall{0.22f, 0.16f, 0.12f, 1};
constexpr eng::Color kWood{0.36f, 0.22f, 0.12f, 1};
constexpr eng::Color kSlate{0.07f, 0.16f, 0.11f, 1};
constexpr eng::Color kChalk{0.92f, 0.92f, 0.88f, 1};

void BuildRoom(eng::Transform& room) {
    // Ambient light and fog are static settings, not parts of the room, so both are set here
    // rather than left as they were before the scene was built.
    eng::RenderSettings::SetAmbientLight({0.34f, 0.32f, 0.30f, 1});
    eng::RenderSettings::SetFog(false);
    PrimitivePart(room, "Floor", PrimitiveType::Plane, {0, 0, 0}, {4, 1, 3},
                  SharedMaterial("HubFloor", {0.30f, 0.20f, 0.13f, 1}, 0.5f));
    const auto wall = SharedMaterial("HubWall", kWall, 0.15f);
    PrimitivePart(room, "BackWall", PrimitiveType::Box, {0, 4.5f, 10}, {40, 9, 0.4f}, wall);
    PrimitivePart(room, "LeftWall", PrimitiveType::Box, {-20, 4.5f, 0}, {0.4f, 9, 30}, wall);
    PrimitivePart(room, "RightWall", PrimitiveType::Box, {20, 4.5f, 0}, {0.4f, 9, 30}, wall);
    PrimitivePart(room, "Skirting", PrimitiveType::Box, {0, 0.2f, 9.7f}, {40, 0.4f, 0.2f},
                  SharedMaterial("HubSkirting", kWood, 0.3f));
    eng::Entity& sun = eng::Entity::Create("KeyLight", room);
    sun.GetTransform().SetEulerAngles({50, 20, 0});
    auto& key = sun.AddComponent<eng::Light>();
    key.SetIntensity(0.6f);
    key.SetColor({1, 0.95f, 0.86f, 1});
}

// A slate in a wooden frame, with its chalk ledge.
void BuildChalkboard(eng::Transform& room, const char* name, Vec3 centre) {
    eng::Transform& board = Marker(room, name, centre);
    PrimitivePart(board, "Slate", PrimitiveType::Box, {}, kBoardSize,
                  SharedMaterial("HubSlate", kSlate, 0.1f));
    const auto wood = SharedMaterial("HubFrame", kWood, 0.4f);
    // Half sizes, 6.5 and 3.3, because the parts are placed from the centre of the board. Negative
    // z is the reader's side: the frame reaches 0.2 forward and the slate only 0.075, so the wood
    // stands proud.
    const float w = kBoardSize.x / 2;
    const float h = kBoardSize.y / 2;
    PrimitivePart(board, "FrameTop", PrimitiveType::Box, {0, h, -0.05f},
                  {2 * w + 0.5f, 0.25f, 0.3f}, wood);
    PrimitivePart(board, "FrameBottom", PrimitiveType::Box, {0, -h, -0.05f},
                  {2 * w + 0.5f, 0.25f, 0.3f}, wood);
    PrimitivePart(board, "FrameLeft", PrimitiveType::Box, {-w, 0, -0.05f}, {0.25f, 2 * h, 0.3f},
                  wood);
    PrimitivePart(board, "FrameRight", PrimitiveType::Box, {w, 0, -0.05f}, {0.25f, 2 * h, 0.3f},
                  wood);
    PrimitivePart(board, "Ledge", PrimitiveType::Box, {0, -h - 0.1f, -0.3f}, {2 * w, 0.08f, 0.4f},
                  wood);
    const auto chalk = SharedMaterial("HubChalk", kChalk, 0.1f);
    // The sticks lie at x -5.3, -4.8 and -4.3, each 0.3 long with 0.2 between them. Their z of
    // -0.35 keeps them clear of the frame, on the part of the ledge that juts out.
    for (int i = 0; i < 3; ++i) {
        PrimitivePart(board, "Chalk", PrimitiveType::Box,
                      {-w + 1.2f + 0.5f * static_cast<float>(i), -h - 0.02f, -0.35f},
                      {0.3f, 0.06f, 0.06f}, chalk);
    }
    PrimitivePart(board, "Duster", PrimitiveType::Box, {w - 1.5f, -h, -0.35f}, {0.7f, 0.14f, 0.25f},
                  wood);
    Spotlight(room, std::string(name) + "Light", centre + Vec3{0, 5, -6}, centre, 60, 25, 1.3f);
}

// The coin on its rug, where it lands after a toss (heights are world heights).
Vrek::CoinFlip& BuildCoin(eng::Transform& room) {
    PrimitivePart(room, "Rug", PrimitiveType::Cylinder, kCoinSpot + Vec3{0, 0.003f, 0},
                  {5, 0.003f, 5}, SharedMaterial("HubRug", {0.12f, 0.20f, 0.40f, 1}, 0.1f));
    Spotlight(room, "CoinLight", kCoinSpot + Vec3{0, 9, -3}, kCoinSpot, 45, 18, 1.6f);
    return BuildCoinModel(room, kCoinSpot);
}

// A board view is a pair of markers, one to stand at and one to look at, while the coin view is a
// single marker that holds its own rotation. For the first board the camera spot works out at (-9,
// 3.6, 0.3).
void BuildMarkers(TeamsChampionshipsUI& hub, eng::Transform& room) {
    hub.chalkboard1TargetPosition = &Marker(room, "Chalkboard1Target", kBoard1);
    hub.chalkboard1CamPosition = &Marker(room, "Chalkboard1Camera", kBoard1 + kReadingDistance);
    hub.chalkboard2TargetPosition = &Marker(room, "Chalkboard2Target", kBoard2);
    hub.chalkboard2CamPosition = &Marker(room, "Chalkboard2Camera", kBoard2 + kReadingDistance);
    eng::Transform& coinCamera = Marker(room, "CoinCamPosition", kCoinSpot + Vec3{0, 3.4f, -5.2f});
    coinCamera.LookAt(kCoinSpot);
    hub.coinCamPosition = &coinCamera;
}

void BuildCamera(TeamsChampionshipsUI& hub, eng::Transform& room) {
    eng::Camera& camera = SceneCamera(room, {0.05f, 0.04f, 0.04f, 1}, 200);
    // It starts where the group tables are read from.
    camera.GetTransform().SetPosition(hub.chalkboard1CamPosition->Position());
    // The aim is worked out from where the camera stands, so the position has to be set first.
    camera.GetTransform().LookAt(kBoard1);
    hub.mainCamera = &camera;
}

void BuildHub() {
    PaintTeamLogos();
    eng::Transform& room = eng::Entity::Create("ClubRoom").GetTransform();
    auto& hub = eng::Entity::Create("ChampionshipScreen").AddComponent<TeamsChampionshipsUI>();
    hub.menuScene = kMenuSceneName;
    BuildRoom(room);
    BuildChalkboard(room, "Chalkboard1", kBoard1);
    BuildChalkboard(room, "Chalkboard2", kBoard2);
    hub.coin = &BuildCoin(room);
    BuildMarkers(hub, room);
    BuildCamera(hub, room);
    // The local variable does not hide the namespace here, since a name before "::" is looked up
    // only among namespaces and types.
    hub::BuildHubCanvas(hub);
}

}  // namespace

void RegisterHubScene() {
    eng::SceneManager::Register(TeamsChampionshipsUI::kSceneName, -1,
                                [](eng::Scene&) { BuildHub(); });
}

}  // namespace content
