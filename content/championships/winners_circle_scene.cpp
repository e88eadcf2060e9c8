/*
 * Registers the winners' ceremony and builds its whole set when the scene callback runs: ground,
 * podium, venues, team cars, fireworks, camera and canvas. BuildCeremony creates the WinnersCircle
 * component first, and most helpers then hand it what they make: podium spots, one hidden stand
 * per venue, a list of teams with hidden cars, and the camera with its two markers. Stands and
 * cars are all made up front and switched off, so the ceremony only has to choose among things
 * that already exist.
 */
#include "content/championships/winners_circle_scene.h"

#include <array>
#include <string>

#include <fmt/core.h>

#include "content/championships/fireworks_show.h"
#include "content/menus/display_car.h"
#include "content/menus/menu_widgets.h"
#include "content/menus/showroom_parts.h"
#include "content/race/team_assets.h"
#include "content/shell/shell_look.h"
#include "content/ui/widgets.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "game/championships/teams_championships_ui.h"
#include "game/championships/winners_circle.h"

namespace content {

namespace {

using eng::PrimitiveType;
using eng::Vec3;
using Vrek::WinnersCircle;
using namespace showroom;

constexpr int kSpots = 4;
// Also sets the width of the stage: 4 spots at 5.2 plus 2 gives 22.8. A spot is 4.2 wide, so
// neighbours are 1 apart.
constexpr float kSpotSpacing = 5.2f;
constexpr float kStageHeight = 0.5f;
// The cars face the camera, turned a little to show a side.
constexpr float kCarYaw = 168;
// Shared by all the venues, which stand in the same place and would overlap if two were active at
// once. The track ends at z 23, just short of it.
constexpr Vec3 kVenueAt{0, 0, 26};

// Ties a venue to the WinnersCircle field that receives its entity. The field is held as a pointer
// to member, so one loop can fill all of them without a branch for each venue.
struct VenueLook {
    WinnersCircle::Venue venue;
    const char* name;
    eng::Color stand;
};

// The array size has to change together with the list. A size larger than the list would compile
// and leave entries with a null name and a null member pointer, which BuildVenues would then use.
constexpr std::array<VenueLook, 10> kVenues{{
    {&WinnersCircle::gisborne, "GISBORNE", {0.70f, 0.22f, 0.18f, 1}},
    {&WinnersCircle::huntly, "HUNTLY", {0.20f, 0.42f, 0.24f, 1}},
    {&WinnersCircle::kihikihi, "KIHIKIHI", {0.62f, 0.48f, 0.16f, 1}},
    {&WinnersCircle::meeanee, "MEEANEE", {0.22f, 0.30f, 0.62f, 1}},
    {&WinnersCircle::nelson, "NELSON", {0.16f, 0.50f, 0.52f, 1}},
    {&WinnersCircle::palmerstonNorth, "PALMERSTON NORTH", {0.50f, 0.20f, 0.50f, 1}},
    {&WinnersCircle::rotorua, "ROTORUA", {0.66f, 0.34f, 0.12f, 1}},
    {&WinnersCircle::waikaraka, "WAIKARAKA", {0.30f, 0.30f, 0.34f, 1}},
    {&WinnersCircle::wanganui, "WANGANUI", {0.12f, 0.36f, 0.58f, 1}},
    {&WinnersCircle::wellington, "WELLINGTON", {0.56f, 0.14f, 0.24f, 1}},
}};

void BuildGround(eng::Transform& root) {
    eng::RenderSettings::SetAmbientLight({0.28f, 0.30f, 0.38f, 1});
    eng::RenderSettings::SetFog(false);
    PrimitivePart(root, "Infield", PrimitiveType::Plane, {0, 0, 10}, {8, 1, 6},
                  SharedMaterial("CeremonyGrass", {0.16f, 0.34f, 0.18f, 1}, 0.2f));
    PrimitivePart(root, "Track", PrimitiveType::Box, {0, 0.01f, 19}, {80, 0.02f, 8},
                  SharedMaterial("CeremonyTrack", {0.20f, 0.20f, 0.22f, 1}, 0.3f));
    eng::Entity& moon = eng::Entity::Create("KeyLight", root);
    moon.GetTransform().SetEulerAngles({40, -20, 0});
    auto& light = moon.AddComponent<eng::Light>();
    light.SetIntensity(0.55f);
    light.SetColor({0.85f, 0.88f, 1, 1});
}

// The stage with its four spots, lit from the front.
void BuildPodium(WinnersCircle& ceremony, eng::Transform& root) {
    eng::Transform& stage = Marker(root, "Podium", {});
    PrimitivePart(stage, "Stage", PrimitiveType::Box, {0, kStageHeight / 2, 0},
                  {kSpots * kSpotSpacing + 2, kStageHeight, 7},
                  SharedMaterial("PodiumStage", {0.12f, 0.12f, 0.15f, 1}, 0.6f));
    PrimitivePart(stage, "Front", PrimitiveType::Box, {0, kStageHeight / 2, -3.52f},
                  {kSpots * kSpotSpacing + 2, 0.12f, 0.04f},
                  SharedGlowMaterial("PodiumEdge", kGold));
    for (int j = 0; j < kSpots; ++j) {
        // Centres the row on x 0: the spots fall at -7.8, -2.6, 2.6 and 7.8. The division is by
        // 2.0f because integer division would turn the middle index 1.5 into 1 and shift the row
        // sideways.
        const float x = (static_cast<float>(j) - (kSpots - 1) / 2.0f) * kSpotSpacing;
        PrimitivePart(stage, fmt::format("Spot{}", j), PrimitiveType::Box,
                      {x, kStageHeight + 0.01f, 0}, {4.2f, 0.02f, 6},
                      SharedMaterial("PodiumSpot", {0.55f, 0.45f, 0.15f, 1}, 0.5f));
        // Markers are added in spot order, so index j is spot j. Their height of 0.52 is the top
        // of the spot's plate, which lies on the stage at 0.5 and is 0.02 thick.
        ceremony.vehiclePositions.emplace_back(
            &Marker(stage, fmt::format("VehiclePosition{}", j), {x, kStageHeight + 0.02f, 0}));
    }
    Spotlight(root, "PodiumLightLeft", {-12, 12, -10}, {0, 0, 0}, 50, 40, 1.6f);
    Spotlight(root, "PodiumLightRight", {12, 12, -10}, {0, 0, 0}, 50, 40, 1.6f);
}

// Each venue: its grandstand in its colours and its name over the straight. Shown only when its
// championship was won.
void BuildVenues(WinnersCircle& ceremony, eng::Transform& root) {
    for (const VenueLook& look : kVenues) {
        eng::Transform& venue = Marker(root, look.name, kVenueAt);
        // The venue name is part of the material name because the colour differs by venue; the
        // roof, poles and lamps look the same everywhere and use one name each.
        const auto stand = SharedMaterial(fmt::format("Stand{}", look.name), look.stand, 0.3f);
        // Three tiers of seats stepping back, under a roof.
        for (int tier = 0; tier < 3; ++tier) {
            const float t = static_cast<float>(tier);
            // Centre and height grow together so that each tier stands on the ground: the tops
            // come to 2, 5.2 and 8.4, just under the roof, whose lower face is at 8.45. The step
            // back of 2.2 equals the depth of a tier, so there are no gaps between them.
            PrimitivePart(venue, "Tier", PrimitiveType::Box, {0, 1 + 1.6f * t, 2 + 2.2f * t},
                          {46, 2 + 3.2f * t, 2.2f}, stand);
        }
        PrimitivePart(venue, "Roof", PrimitiveType::Box, {0, 8.6f, 4}, {48, 0.3f, 8},
                      SharedMaterial("StandRoof", {0.8f, 0.8f, 0.82f, 1}, 0.5f));
        // The sign's place includes kVenueAt, while the parts around it are given as offsets from
        // the venue marker.
        Sign(venue, "Name", kVenueAt + Vec3{0, 10.4f, 0.5f}, fmt::format("{} SPEEDWAY", look.name),
             2.2f, look::kText);
        for (const float x : {-26.0f, 26.0f}) {
            PrimitivePart(venue, "Pole", PrimitiveType::Cylinder, {x, 7, 0}, {0.4f, 7, 0.4f},
                          SharedMaterial("LightPole", {0.5f, 0.5f, 0.55f, 1}, 0.6f));
            PrimitivePart(venue, "Lamp", PrimitiveType::Box, {x, 14.2f, 0}, {2.4f, 0.8f, 0.4f},
                          SharedGlowMaterial("Floodlamp", {1, 0.97f, 0.85f, 1}));
        }
        venue.GetEntity().SetActive(false);
        // Writes the entity into the field this row names, for example ceremony.gisborne for the
        // first one.
        ceremony.*look.venue = &venue.GetEntity();
    }
}

// Every team that can win, with its cars parked out of sight until the ceremony picks one.
void BuildTeams(WinnersCircle& ceremony, eng::Transform& root) {
    eng::Transform& cars = Marker(root, "TeamCars", {});
    for (const std::string_view folder : {kSuperstockTeamsFolder, kDerbyTeamsFolder}) {
        for (const eng::Handle<Vrek::TeamsDrivers>& team :
             eng::Assets::LoadAll<Vrek::TeamsDrivers>(folder)) {
            WinnersCircle::MenuTeams entry;
            entry.teamData = team;
            entry.teamLogo = team->teamLogo;
            // The racer's index goes into the car's name, and cars are appended in that order, so
            // teamsVehicles[j] belongs to racer j.
            for (int j = 0; j < static_cast<int>(team->teamschampionshipRacers.size()); ++j) {
                const std::string name = TeamCarName(team->Name(), j);
                const auto carTemplate = eng::Assets::LoadTemplate("PlayerVehicles/" + name);
                if (!carTemplate) {
                    eng::Log::Error(
                        fmt::format("Ceremony: team '{}' has no car '{}'", team->Name(), name));
                    // Stopping rather than skipping keeps the indices matched. If the second of
                    // four cars is missing, the team keeps one car and the others are not tried;
                    // the team is still listed, so teamsVehicles can be shorter than the racer
                    // list, or empty.
                    break;
                }
                eng::Entity& car = BuildDisplayCar(*carTemplate, name, cars);
                car.GetTransform().SetEulerAngles({0, kCarYaw, 0});
                car.SetActive(false);
                entry.teamsVehicles.emplace_back(&car.GetTransform());
            }
            ceremony.menuTeams.push_back(std::move(entry));
        }
    }
}

// With no looping, no play on awake and a rate of 0, the particle system emits nothing by itself.
// It shares its entity with FireworksShow, and at z 36 it sits behind the stand, whose roof ends
// at 34.
void BuildFireworks(eng::Transform& root) {
    eng::Entity& sky = eng::Entity::Create("FireworksDisplay", root);
    sky.GetTransform().SetPosition({0, 15, 36});
    eng::ParticleSystem::Settings settings;
    settings.looping = false;
    settings.playOnAwake = false;
    settings.rateOverTime = 0;
    settings.startLifetime = 2.2f;
    settings.startSize = 0.7f;
    settings.gravityModifier = 0.25f;
    settings.maxParticles = 1500;
    sky.AddComponent<eng::ParticleSystem>(settings);
    sky.AddComponent<FireworksShow>();
}

// The two markers handed to the ceremony differ from the camera's own start: it begins at (10, 14,
// -34), while the position marker is at (0, 4.6, -15.5), lower and closer to the stage.
void BuildCamera(WinnersCircle& ceremony, eng::Transform& root) {
    ceremony.mainMenuCameraTarget = &Marker(root, "CameraTarget", {0, 2.6f, 4});
    ceremony.mainMenuCameraPosition = &Marker(root, "CameraPosition", {0, 4.6f, -15.5f});
    eng::Camera& camera = SceneCamera(root, {0.02f, 0.03f, 0.08f, 1}, 300);
    // From high over the track down to the podium.
    camera.GetTransform().SetPosition({10, 14, -34});
    camera.GetTransform().LookAt(eng::Vec3{0, 1.4f, 0});
    ceremony.mainCamera = &camera;
}

void BuildCanvas(WinnersCircle& ceremony) {
    eng::Canvas& canvas = ui::MakeCanvas("CeremonyCanvas", 0);
    eng::Transform& root = canvas.GetTransform();
    menu::Heading(root, "CHAMPIONS!");
    menu::Button(
        root, "BackToMenu", menu::kBottom, {0, 24}, {340, 64}, "BACK TO THE MENU",
        [target = eng::Handle<WinnersCircle>(&ceremony)] {
            if (WinnersCircle* c = target.Get()) c->BackToMainMenu();
        },
        true);
    menu::AddNavigator(canvas);
}

void BuildCeremony() {
    eng::Transform& root = eng::Entity::Create("WinnersCircleGround").GetTransform();
    // The component has to exist before the helpers that take it, since they write straight into
    // its fields.
    auto& ceremony = eng::Entity::Create("WinnersCircle").AddComponent<WinnersCircle>();
    BuildGround(root);
    BuildPodium(ceremony, root);
    BuildVenues(ceremony, root);
    BuildTeams(ceremony, root);
    BuildFireworks(root);
    BuildCamera(ceremony, root);
    BuildCanvas(ceremony);
}

}  // namespace

void RegisterWinnersCircleScene() {
    // The scene name comes from TeamsChampionshipsUI, so this file and that class share one
    // constant.
    eng::SceneManager::Register(Vrek::TeamsChampionshipsUI::kWinnersCircleScene, -1,
                                [](eng::Scene&) { BuildCeremony(); });
}

}  // namespace content
