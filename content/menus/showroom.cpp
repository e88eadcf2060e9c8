/*
 * Builds the menu's hall in code and stores its markers, stands and cars in the menu object. The
 * helpers in the showroom namespace make markers, camera viewpoints, signs, lamps and the coin,
 * and the area builders of showroom_areas.cpp use them too. Markers, signs and lamps are placed at
 * world points, while PrimitivePart takes points local to its parent, so code that mixes them
 * converts by the area's middle. BuildShowroom runs the builders under one root entity and aims
 * the main camera last, because that step reads what BuildCamera and BuildDisplay have put in the
 * menu.
 */
#include "content/menus/showroom.h"

#include <cmath>

#include <fmt/core.h>

#include "content/menus/display_car.h"
#include "content/menus/menu_data.h"
#include "content/menus/showroom_parts.h"
#include "content/race/team_assets.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "game/championships/coin_flip.h"
#include "game/menus/main_menu.h"

namespace content {

namespace showroom {

using eng::PrimitiveType;
using eng::Vec3;
using Vrek::MainMenu;

// The parent only groups the marker: the point is in world space, which is why callers add the
// area's own middle, as in kDisplay plus an offset.
eng::Transform& Marker(eng::Transform& parent, std::string name, Vec3 at) {
    eng::Entity& marker = eng::Entity::Create(std::move(name), parent);
    marker.GetTransform().SetPosition(at);
    return marker.GetTransform();
}

// Target and position are siblings under the parent, so moving one later leaves the other where it
// is. The target pointer is written without a check, so callers must pass the address of a real
// pointer.
eng::Transform& CameraAt(eng::Transform& parent, const std::string& name, Vec3 target, Vec3 offset,
                         eng::Transform** targetMarker) {
    *targetMarker = &Marker(parent, name + "Target", target);
    eng::Transform& position = Marker(parent, name + "Position", target + offset);
    position.LookAt(target);
    return position;
}

// Moves the aim, not the camera. With an offset of {0, 0, -5} the view runs along +Z, right is +X,
// and the target lies 0.28 x 5 = 1.4 to the object's left, which turns the view by about 16
// degrees. From the other side, {0, 0, 5}, right becomes -X, so the shift is still to the viewer's
// left. An offset straight up or down has no such right, as the cross product is then zero.
eng::Transform& CameraRightOf(eng::Transform& parent, const std::string& name, Vec3 object,
                              Vec3 offset, eng::Transform** targetMarker) {
    constexpr float kShift = 0.28f;  // of the distance, to the left of the object
    const Vec3 forward = (-offset).Normalized();
    const Vec3 right = Vec3::Cross(Vec3::Up(), forward).Normalized();
    const Vec3 target = object - right * (kShift * offset.Magnitude());
    // The offset is measured again from the shifted target, so that CameraAt's target + offset
    // still comes out at object + offset.
    return CameraAt(parent, name, target, object + offset - target, targetMarker);
}

void Sign(eng::Transform& parent, std::string name, Vec3 at, std::string_view text, float height,
          eng::Color color, Vec3 euler) {
    eng::Entity& sign = eng::Entity::Create(std::move(name), parent);
    sign.GetTransform().SetPosition(at);
    sign.GetTransform().SetEulerAngles(euler);
    auto& mesh = sign.AddComponent<eng::TextMesh>();
    mesh.SetText(text);
    mesh.SetColor(color);
    // Its height is fontSize x characterSize / 10.
    mesh.SetFontSize(40);
    // For a height of 2.2 the character size is 0.55, and 40 x 0.55 / 10 gives 2.2 again. Changing
    // the font size means changing this divisor to a tenth of it.
    mesh.SetCharacterSize(height / 4);
}

Vrek::CoinFlip& BuildCoinModel(eng::Transform& parent, Vec3 floor) {
    eng::Entity& coin = eng::Entity::Create("Coin", parent);
    // A cylinder's y size counts as half its height in this layout, so a centre 0.06 above the
    // floor rests the 0.06 face on it.
    coin.GetTransform().SetPosition(floor + Vec3{0, 0.06f, 0});
    const float radius = 0.8f;
    PrimitivePart(coin.GetTransform(), "Face", PrimitiveType::Cylinder, {},
                  {2 * radius, 0.06f, 2 * radius}, SharedMaterial("CoinGold", kGold, 0.95f));
    // The rim is wider than the face but thinner, 0.05 against 0.06, so the two flat sides stay
    // clear of it.
    PrimitivePart(coin.GetTransform(), "Rim", PrimitiveType::Cylinder, {},
                  {2 * radius + 0.06f, 0.05f, 2 * radius + 0.06f},
                  SharedMaterial("CoinRim", {0.70f, 0.50f, 0.12f, 1}, 0.8f));
    const eng::Color engraving{0.35f, 0.22f, 0.04f, 1};
    // Sign takes world points, so the coin's world position is read back here. The words sit 0.065
    // from the centre, just outside the faces at 0.06, and are tilted 90 degrees one way or the
    // other to be read from above and from below.
    const Vec3 face = coin.GetTransform().Position();
    Sign(coin.GetTransform(), "Heads", face + Vec3{0, 0.065f, 0}, "HEADS", 0.3f, engraving,
         {90, 0, 0});
    Sign(coin.GetTransform(), "Tails", face - Vec3{0, 0.065f, 0}, "TAILS", 0.3f, engraving,
         {-90, 0, 0});
    return coin.AddComponent<Vrek::CoinFlip>();
}

// Leaves the camera at its default place and rotation; the caller has to aim it, as BuildShowroom
// does at its end.
eng::Camera& SceneCamera(eng::Transform& parent, eng::Color background, float farClip) {
    eng::Entity& entity = eng::Entity::Create("Main Camera", parent);
    entity.SetTag(eng::Camera::kMainCameraTag);
    auto& camera = entity.AddComponent<eng::Camera>();
    camera.SetFieldOfView(50);
    camera.SetClearFlags(eng::CameraClear::SolidColor);
    camera.SetBackgroundColor(background);
    camera.SetFarClipPlane(farClip);
    return camera;
}

void Spotlight(eng::Transform& parent, std::string name, Vec3 at, Vec3 target, float angle,
               float range, float intensity) {
    eng::Entity& lamp = eng::Entity::Create(std::move(name), parent);
    lamp.GetTransform().SetPosition(at);
    // Turned after it is placed, since the direction is worked out from the lamp's position.
    lamp.GetTransform().LookAt(target);
    auto& light = lamp.AddComponent<eng::Light>();
    light.SetType(eng::LightType::Spot);
    light.SetSpotAngle(angle);
    light.SetRange(range);
    light.SetIntensity(intensity);
    light.SetColor({1, 0.96f, 0.9f, 1});
}

}  // namespace showroom

namespace {

using eng::PrimitiveType;
using eng::Vec3;
using Vrek::MainMenu;
using namespace showroom;

// The 1.5 in BuildDisplay and the pads of BuildLineUp are laid out for four stands, so a change
// here needs those numbers changed as well.
constexpr int kStands = 4;
constexpr float kStandSpacing = 6.4f;
// The cars turn this far from facing the camera, so they show their front and one side.
constexpr float kDisplayYaw = 150;
constexpr eng::Color kBackground{0.035f, 0.045f, 0.07f, 1};
constexpr eng::Color kHomeSide{0.55f, 0.14f, 0.15f, 1};
constexpr eng::Color kAwaySide{0.13f, 0.27f, 0.58f, 1};

void BuildHall(eng::Transform& hall) {
    eng::RenderSettings::SetAmbientLight({0.30f, 0.31f, 0.36f, 1});
    eng::RenderSettings::SetFog(false);
    PrimitivePart(hall, "Floor", PrimitiveType::Plane, {0, 0, 0}, {24, 1, 24},
                  SharedMaterial("ShowroomFloor", {0.13f, 0.14f, 0.17f, 1}, 0.75f));
    eng::Entity& sun = eng::Entity::Create("KeyLight", hall);
    sun.GetTransform().SetEulerAngles({55, 25, 0});
    auto& key = sun.AddComponent<eng::Light>();
    key.SetIntensity(0.75f);
    key.SetColor({1, 0.97f, 0.92f, 1});
    key.SetShadows(true);
}

void BuildCamera(MainMenu& menu, eng::Transform& hall) {
    menu.mainCamera = &SceneCamera(hall, kBackground, 400);
}

// The four turntables of the chosen team, a camera for each car, and the wall behind them.
void BuildDisplay(MainMenu& menu, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "Display", kDisplay);
    for (int j = 0; j < kStands; ++j) {
        // Centres the row: the offsets are -1.5, -0.5, 0.5 and 1.5, which puts the stands at x
        // -9.6, -3.2, 3.2 and 9.6. The absolute value below sets the outer two back by 2.4 and the
        // inner two by 0.8, bending the row into a shallow arc.
        const float offset = static_cast<float>(j) - 1.5f;
        const Vec3 at = kDisplay + Vec3{offset * kStandSpacing, 0, std::fabs(offset) * 1.6f};
        eng::Transform& table = Marker(area, fmt::format("Turntable{}", j), at);
        PrimitivePart(table, "Base", PrimitiveType::Cylinder, {0, 0.04f, 0}, {6, 0.04f, 6},
                      SharedMaterial("StandBase", kDark, 0.4f));
        PrimitivePart(table, "Top", PrimitiveType::Cylinder, {0, 0.16f, 0}, {5.5f, 0.12f, 5.5f},
                      SharedMaterial("StandTop", kMetal, 0.85f));
        // The stand is a sibling of the turntable, at the height of its top: 0.16 + 0.12 = 0.28.
        eng::Transform& stand =
            Marker(area, fmt::format("VehiclePosition{}", j), at + Vec3{0, 0.28f, 0});
        // The yaw must be set before Forward and Right are read below, because the car's camera is
        // placed along them. The four yaws are 141, 147, 153 and 159 degrees.
        stand.SetEulerAngles({0, kDisplayYaw + offset * 6, 0});
        menu.vehiclePositions.emplace_back(&stand);
        // In front of the car and a little to its side, looking at it.
        const Vec3 front = stand.Forward() * 6.2f + stand.Right() * -1.5f + Vec3{0, 1.9f, 0};
        eng::Transform& camera =
            Marker(area, fmt::format("CarCamera{}", j), stand.Position() + front);
        // Added in the same pass as the stand, so entry j of both lists belongs to the same car.
        menu.cameraPositions.emplace_back(&camera);
    }
    PrimitivePart(area, "BackWall", PrimitiveType::Box, {0, 7, 9}, {50, 14, 0.4f},
                  SharedMaterial("HallWall", {0.09f, 0.10f, 0.13f, 1}, 0.2f));
    Spotlight(area, "DisplayLight", kDisplay + Vec3{0, 14, -8}, kDisplay + Vec3{0, 0, 1}, 70, 40,
              1.6f);

    // Both points lie left of the row's middle, at x -4.5 and -4.8, so the cars fill the right of
    // the view. Plain markers are enough, as BuildShowroom turns the real camera towards the
    // target.
    menu.mainMenuCameraPosition =
        &Marker(hall, "MainMenuCameraPosition", kDisplay + Vec3{-4.5f, 3.4f, -14.5f});
    menu.mainMenuCameraTarget =
        &Marker(hall, "MainMenuCameraTarget", kDisplay + Vec3{-4.8f, 0.9f, 1});
    eng::Transform* target = nullptr;
    menu.championshipTeamsSelectCameraPosition = &CameraAt(
        hall, "ChampionshipTeamsSelectCamera", kDisplay + Vec3{0, 1, 1}, {6, 5, -16}, &target);
    menu.championshipTeamsSelectTargetPosition = target;
}

// Two rows facing each other: the player's team on the left, the opponents on the right.
void BuildLineUp(MainMenu& menu, eng::Transform& hall) {
    eng::Transform& area = Marker(hall, "LineUp", kLineUp);
    for (const bool home : {true, false}) {
        const float side = home ? -1.0f : 1.0f;
        PrimitivePart(
            area, home ? "HomePad" : "AwayPad", PrimitiveType::Box, Vec3{side * 5.5f, 0.03f, 5},
            {5, 0.06f, 21},
            SharedMaterial(home ? "HomePad" : "AwayPad", home ? kHomeSide : kAwaySide, 0.3f));
        for (int j = 0; j < kStands; ++j) {
            // The four places run from z -2.8 to 12.8, whose middle is 5, the same as the pads'
            // centre. The height of 0.06 is the pad's top.
            eng::Transform& stand =
                Marker(area, fmt::format("{}Slot{}", home ? "Home" : "Away", j),
                       kLineUp + Vec3{side * 5.5f, 0.06f, static_cast<float>(j) * 5.2f - 2.8f});
            // A yaw of 90 faces +X and 270 faces -X, so both rows look at the centre line.
            stand.SetEulerAngles({0, home ? 90.0f : 270.0f, 0});
            (home ? menu.playerTeamSelectVehiclePositions : menu.opponentTeamSelectVehiclePositions)
                .emplace_back(&stand);
        }
    }
    PrimitivePart(area, "CentreLine", PrimitiveType::Box, Vec3{0, 0.04f, 5}, {0.3f, 0.08f, 21},
                  SharedGlowMaterial("CentreLine", {0.9f, 0.9f, 0.9f, 1}));
    // Tilted by 45 degrees because the team camera below looks down at that angle, from 20 up and
    // 20 back.
    Sign(area, "Versus", kLineUp + Vec3{0, 0.8f, 15.5f}, "VS", 2.2f, showroom::kGold, {45, 0, 0});
    Spotlight(area, "LineUpLight", kLineUp + Vec3{0, 16, -6}, kLineUp + Vec3{0, 0, 6}, 75, 45,
              1.5f);
    eng::Transform* target = nullptr;
    menu.teamSelectCameraPosition =
        &CameraAt(hall, "TeamSelectCamera", kLineUp + Vec3{0, 0.5f, 0}, {0, 20, -20}, &target);
    menu.teamSelectCameraTarget = target;
}

// Needs a non-null team in the entry. One car is built for each racer whose template loads, under
// the shared cars parent.
MainMenu::MenuTeams ShowroomTeam(const MenuTeamEntry& entry, eng::Transform& cars) {
    MainMenu::MenuTeams team;
    team.teamData = entry.team;
    team.resourceName = entry.team->Name();
    team.price = entry.price;
    team.unlocked = entry.unlocked;
    team.teamLogo = entry.team->teamLogo;
    team.smallTeamImage = entry.team->teamLogo;
    const auto& racers = entry.team->teamschampionshipRacers;
    for (int j = 0; j < static_cast<int>(racers.size()); ++j) {
        const std::string name = TeamCarName(entry.team->Name(), j);
        const eng::Handle<eng::Entity> carTemplate =
            eng::Assets::LoadTemplate("PlayerVehicles/" + name);
        if (!carTemplate) {
            // A missing car is logged and left out, so the list can be shorter than the racers.
            // The label keeps the racer's number: without the second car the labels run 1, 3, 4,
            // and a list index no longer equals the racer's index.
            eng::Log::Error(
                fmt::format("Showroom: team '{}' has no car '{}'", entry.team->Name(), name));
            continue;
        }
        eng::Entity& car = BuildDisplayCar(*carTemplate, name, cars);
        // The cars of all teams exist at once around the same origin, so they start hidden.
        car.SetActive(false);
        team.menuVehicles.push_back(
            {std::to_string(j + 1), racers[j].name, name, &car.GetTransform(), 0, true});
    }
    return team;
}

void BuildCars(MainMenu& menu, const MenuData& data, eng::Transform& hall) {
    eng::Transform& cars = Marker(hall, "ShowroomCars", {});
    for (const MenuTeamEntry& entry : data.superstockTeams)
        menu.menuTeams.push_back(ShowroomTeam(entry, cars));
    for (const MenuTeamEntry& entry : data.derbyTeams)
        menu.derbyTeams.push_back(ShowroomTeam(entry, cars));
}

// Tracks are appended but the championships are assigned, so a second run on the same menu would
// double the tracks and not the championships.
void FillTracks(MainMenu& menu, const MenuData& data) {
    for (const MenuTrackEntry& entry : data.tracks) {
        MainMenu::MenuTrack track;
        track.name = entry.name;
        track.sceneName = entry.scene;
        track.trackLength = entry.length;
        track.trackLocation = entry.location;
        track.trackSurface = entry.surface;
        // Race type, laps and number of opponents are the same for all tracks here; the rest comes
        // from the entry.
        track.raceType = Vrek::RaceType::Runoff;
        track.laps = 12;
        track.aiCount = 7;
        track.price = entry.price;
        track.unlocked = entry.unlocked;
        menu.menuTracks.push_back(std::move(track));
    }
    menu.championshipsData = data.superstockChampionships;
    menu.derbyChampionshipsData = data.derbyChampionships;
}

}  // namespace

void BuildShowroom(MainMenu& menu, const MenuData& data) {
    eng::Transform& hall = eng::Entity::Create("Showroom").GetTransform();
    BuildHall(hall);
    BuildCamera(menu, hall);
    BuildDisplay(menu, hall);
    BuildLineUp(menu, hall);
    BuildCars(menu, data, hall);
    FillTracks(menu, data);
    BuildTrackTables(menu, data, hall);
    BuildCoin(menu, hall);
    BuildWorkshop(menu, data, hall);
    BuildTrophyCabinet(menu, data, hall);
    // The camera starts where the main screen looks from.
    menu.mainCamera->GetTransform().SetPosition(menu.mainMenuCameraPosition->Position());
    // Has to follow the move above, or the direction would be taken from the camera's old place.
    menu.mainCamera->GetTransform().LookAt(*menu.mainMenuCameraTarget);
}

}  // namespace content
