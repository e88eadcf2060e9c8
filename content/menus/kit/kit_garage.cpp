/*
 * Builds the garage scene from fixed measurements and hands the menu its cars. The hall comes
 * first, then the title and the turntable, all under one "Garage" entity; a pivot above the
 * turntable becomes the target of the camera, which is created without a parent. Each car's model
 * is then placed on the turntable, switched off, and entered in the menu's vehicle list in the
 * order the cars were given.
 */
#include "content/menus/kit/kit_garage.h"

#include "content/menus/display_car.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "game/menus/kit/menu_manager.h"
#include "game/menus/widgets/lightmap_data.h"
#include "game/menus/widgets/menu_camera.h"
#include "game/menus/widgets/ui_text_wiggle.h"

namespace content {

namespace {

using eng::PrimitiveType;
using eng::Vec3;

constexpr eng::Color kBackground{0.03f, 0.035f, 0.05f, 1};
constexpr eng::Color kWall{0.10f, 0.11f, 0.14f, 1};
constexpr eng::Color kAccent{0.96f, 0.70f, 0.16f, 1};
// Matches the centre height plus the vertical scale of the turntable's "Top" part, 0.18 + 0.12, so
// the two have to change together for the cars to stay on its surface.
constexpr float kStandHeight = 0.3f;

void BuildHall(eng::Transform& garage) {
    eng::RenderSettings::SetAmbientLight({0.32f, 0.33f, 0.38f, 1});
    eng::RenderSettings::SetFog(false);
    PrimitivePart(garage, "Floor", PrimitiveType::Plane, {}, {6, 1, 6},
                  SharedMaterial("GarageFloor", {0.16f, 0.17f, 0.20f, 1}, 0.8f));
    const auto wall = SharedMaterial("GarageWall", kWall, 0.2f);
    PrimitivePart(garage, "BackWall", PrimitiveType::Box, {0, 6, 14}, {40, 12, 0.4f}, wall);
    PrimitivePart(garage, "LeftWall", PrimitiveType::Box, {-20, 6, 0}, {0.4f, 12, 28}, wall);
    PrimitivePart(garage, "RightWall", PrimitiveType::Box, {20, 6, 0}, {0.4f, 12, 28}, wall);
    // Stands just clear of the back wall: the wall's front face is at 14 - 0.2 = 13.8, while the
    // strip covers 13.65 to 13.75.
    PrimitivePart(garage, "Strip", PrimitiveType::Box, {0, 3.2f, 13.7f}, {40, 0.12f, 0.1f},
                  SharedGlowMaterial("GarageStrip", kAccent));

    eng::Entity& sun = eng::Entity::Create("KeyLight", garage);
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    auto& key = sun.AddComponent<eng::Light>();
    key.SetIntensity(0.8f);
    key.SetColor({1, 0.97f, 0.92f, 1});
    key.SetShadows(true);
    eng::Entity& spot = eng::Entity::Create("TurntableLight", garage);
    spot.GetTransform().SetPosition({0, 12, -5});
    // Aimed after it is placed, as the direction depends on the position. The turntable's centre
    // is 13 units away (12 up, 5 across), well within the range of 30.
    spot.GetTransform().LookAt(Vec3{0, 0, 0});
    auto& light = spot.AddComponent<eng::Light>();
    light.SetType(eng::LightType::Spot);
    light.SetSpotAngle(50);
    light.SetRange(30);
    light.SetIntensity(1.2f);
    garage.GetEntity().AddComponent<lightmapData>();
}

// The garage's name on the back wall, wiggling a little.
void BuildTitle(eng::Transform& garage) {
    eng::Entity& sign = eng::Entity::Create("GarageTitle", garage);
    // In front of the glowing strip's face at 13.65 and one unit above it, so neither the wall nor
    // the strip hides the text.
    sign.GetTransform().SetPosition({0, 4.2f, 13.6f});
    auto& mesh = sign.AddComponent<eng::TextMesh>();
    mesh.SetText("KIT GARAGE");
    mesh.SetColor(kAccent);
    mesh.SetFontSize(40);
    mesh.SetCharacterSize(0.3f);
    auto& wiggle = sign.AddComponent<UITextWiggle>();
    wiggle.posRange = 0.15f;
    wiggle.animDur = 2;
}

eng::Transform& BuildTurntable(eng::Transform& garage) {
    eng::Transform& table = eng::Entity::Create("Turntable", garage).GetTransform();
    PrimitivePart(table, "Base", PrimitiveType::Cylinder, {0, 0.05f, 0}, {7.4f, 0.05f, 7.4f},
                  SharedMaterial("TurntableBase", {0.08f, 0.08f, 0.10f, 1}, 0.4f));
    PrimitivePart(table, "Top", PrimitiveType::Cylinder, {0, 0.18f, 0}, {6.8f, 0.12f, 6.8f},
                  SharedMaterial("TurntableTop", {0.34f, 0.36f, 0.40f, 1}, 0.85f));
    PrimitivePart(table, "Ring", PrimitiveType::Cylinder, {0, 0.11f, 0}, {7.5f, 0.02f, 7.5f},
                  SharedGlowMaterial("TurntableRing", kAccent));
    return table;
}

// `target` must already be in its final place, because the first view is worked out from its world
// position. With the pivot at height 0.9 the camera starts at (0, 3.7, -8.5), about 8.9 units from
// the target and so between the two distance limits.
void BuildCamera(eng::Transform& target) {
    eng::Entity& entity = eng::Entity::Create("Main Camera");
    entity.SetTag(eng::Camera::kMainCameraTag);
    auto& camera = entity.AddComponent<eng::Camera>();
    camera.SetFieldOfView(50);
    camera.SetClearFlags(eng::CameraClear::SolidColor);
    camera.SetBackgroundColor(kBackground);
    camera.SetFarClipPlane(200);
    auto& orbit = entity.AddComponent<Vrek::MenuCamera>();
    orbit.target = &target;
    orbit.distance = 8;
    orbit.distanceMin = 5;
    orbit.distanceMax = 15;
    orbit.yMinLimit = 2;
    orbit.yMaxLimit = 60;
    // The first view, before the orbit's first step.
    entity.GetTransform().SetPosition(target.Position() + Vec3{0, 2.8f, -8.5f});
    entity.GetTransform().LookAt(target);
}

}  // namespace

void BuildKitGarage(Vrek::MenuManager& menu, const std::vector<KitCar>& cars) {
    eng::Transform& garage = eng::Entity::Create("Garage").GetTransform();
    BuildHall(garage);
    BuildTitle(garage);
    eng::Transform& table = BuildTurntable(garage);
    eng::Transform& pivot = eng::Entity::Create("OrbitTarget", table).GetTransform();
    pivot.SetPosition({0, 0.9f, 0});
    BuildCamera(pivot);

    for (const KitCar& car : cars) {
        // Every car passed in must have a template; RegisterKitCars sets one on each car it
        // returns.
        eng::Entity& model = BuildDisplayCar(*car.carTemplate, car.entry.name, table);
        model.GetTransform().SetLocalPosition({0, kStandHeight, 0});
        model.GetTransform().SetLocalEulerAngles({0, 150, 0});
        // Each model starts hidden, since all of them stand on the same spot.
        model.SetActive(false);
        Vrek::MenuManager::MenuVehicle vehicle;
        vehicle.number = car.entry.number;
        vehicle.name = car.entry.name;
        vehicle.resourceName = car.entry.car;
        vehicle.vehicle = &model;
        vehicle.price = car.entry.price;
        vehicle.unlocked = car.entry.unlocked;
        vehicle.vehicleBody = car.body;
        vehicle.VehicleRims = car.rims;
        vehicle.renderImage = car.picture;
        vehicle.smallVehicleImage = car.picture;
        vehicle.speed = car.entry.speed;
        vehicle.acceleration = car.entry.acceleration;
        vehicle.handling = car.entry.handling;
        vehicle.braking = car.entry.braking;
        menu.menuVehicles.push_back(std::move(vehicle));
    }
}

}  // namespace content
