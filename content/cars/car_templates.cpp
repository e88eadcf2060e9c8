#include "content/cars/car_templates.h"

#include <fmt/format.h>

#include <algorithm>

#include "content/cars/car_extras.h"
#include "content/cars/car_sheet.h"
#include "content/cars/car_tuning.h"
#include "content/cars/physics_layers.h"
#include "content/visuals/car_dressing.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/ai/qel_ai_difficulty.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/camera/child_camera_position.h"
#include "game/vehicles/camera/qel_mirror_camera.h"
#include "game/vehicles/input/engine_damage.h"
#include "game/vehicles/input/vehicle_gear_changing.h"
#include "game/vehicles/input/vehicle_standard_input.h"
#include "game/vehicles/physics/qel_setups.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

using eng::Vec3;

// Steel on tarmac and on other cars: low, so scrapes slide rather than grab.
constexpr float kBodyFriction = 0.3f;
// A wheel's sideways force acts this far above its contact at antiRoll 1: the centre of mass
// height less this, so full anti-roll still leaves a trace of body roll.
constexpr float kRollCentreDrop = 0.05f;

struct WheelPlace {
    const char* name;
    float side;  // -1 left, +1 right
    bool front;
};

constexpr WheelPlace kWheels[] = {
    {"WheelLF", -1, true}, {"WheelRF", 1, true}, {"WheelLB", -1, false}, {"WheelRB", 1, false}};

void AddWheel(const CarSheet& sheet, const WheelPlace& place, eng::Entity& car) {
    eng::Entity& e = eng::Entity::Create(place.name, car.GetTransform());
    e.SetLayer(kVehicleLayer);
    // Hang the wheel so that it rests at its radius with its share of the car's weight.
    const float sag = std::min(sheet.mass * 9.81f / 4 / sheet.spring, sheet.travel);
    e.GetTransform().SetLocalPosition({place.side * sheet.track / 2,
                                       sheet.wheelRadius + sheet.travel - sag,
                                       (place.front ? 0.5f : -0.5f) * sheet.wheelbase});
    auto& wheel = e.AddComponent<Dravo::VehicleWheel>();
    wheel.radius = sheet.wheelRadius;
    wheel.suspensionDistance = sheet.travel;
    wheel.suspensionSpring = sheet.spring;
    wheel.suspensionDamper = sheet.damper;
    wheel.forceApplicationHeight = std::max(sheet.centreOfMassHeight - kRollCentreDrop, 0.0f);
    wheel.steer = place.front;
    wheel.drive =
        sheet.drive == DriveLayout::All || (sheet.drive == DriveLayout::Front) == place.front;
    wheel.brake = true;
    wheel.handbrake = !place.front;

    eng::Entity& visual = eng::Entity::Create("Visual", e.GetTransform());
    visual.SetLayer(kVehicleLayer);
    wheel.visual = &visual.GetTransform();
}

void AddBody(const CarSheet& sheet, eng::Entity& car) {
    eng::Entity& body = eng::Entity::Create("Body", car.GetTransform());
    body.SetLayer(kVehicleLayer);
    auto& box = body.AddComponent<eng::BoxCollider>();
    box.SetSize({sheet.width, sheet.bodyHeight, sheet.length});
    box.SetCentre({0, sheet.groundClearance + sheet.bodyHeight / 2, 0});
    eng::PhysicMaterial steel;
    steel.name = "CarBody";
    steel.dynamicFriction = steel.staticFriction = kBodyFriction;
    box.SetMaterial(steel);
}

// The AI's wanted speed starts from the car's top speed; the bends, the brake zones and the grip
// hold it back, so an AI car is never held by an engine limit below the difficulty's 50 m/s.
constexpr float kAiTopSpeed = 50;
// How the AI slows for the bends ahead: full caution at this heading change, down to this share of
// its top speed.
constexpr float kAiCautionAngle = 50;
constexpr float kAiCautionSpeed = 0.4f;

void ConfigureDriver(Vrek::OpponentControl& driver) {
    driver.cautionAngle = kAiCautionAngle;
    driver.cautionSpeed = kAiCautionSpeed;
}

// The player's car: the player's controls with the engine damage option, and the set-ups.
void AddPlayerParts(const CarSheet& sheet, eng::Entity& car) {
    car.AddComponent<Dravo::VehicleStandardInput>();
    car.AddComponent<Dravo::EngineDamage>();
    // A superstock races on its two-gear box: a strong first gear, a long second to 50 m/s.
    if (!sheet.derbyType) car.AddComponent<Dravo::VehicleGearChanging>();
    auto& setups = car.AddComponent<Dravo::QelSetups>();
    if (!sheet.derbyType) return;
    setups.derbyVehicleType = *sheet.derbyType;
    setups.isIntegra = *sheet.derbyType == 0;
    setups.isHQ = *sheet.derbyType == 1;
    setups.isRR = *sheet.derbyType == 2;
    setups.isHearse = *sheet.derbyType == 3;
    setups.isVolvo = *sheet.derbyType == 4;
}

// The player camera's views from the car: on the bonnet, in the driver's seat, and high behind.
void AddCameraMarkers(const CarSheet& sheet, eng::Entity& car) {
    const float roof = sheet.groundClearance + sheet.bodyHeight;
    struct Marker {
        const char* name;
        Vrek::CameraMode mode;
        Vec3 at;
        float pitch;
    };
    const Marker markers[] = {
        {"BonnetCam", Vrek::CameraMode::BonnetCam, {0, roof - 0.05f, sheet.length * 0.18f}, 2},
        {"CockpitCam", Vrek::CameraMode::FirstPerson, {-0.35f, roof - 0.1f, -0.1f}, 4},
        {"HighChaseCam", Vrek::CameraMode::Fixed, {0, roof + 2.2f, -sheet.length - 3}, 14},
    };
    for (const Marker& m : markers) {
        eng::Entity& e = eng::Entity::Create(m.name, car.GetTransform());
        e.GetTransform().SetLocalPosition(m.at);
        e.GetTransform().SetLocalEulerAngles({m.pitch, 0, 0});
        e.AddComponent<Vrek::ChildCameraPosition>().mode = m.mode;
    }
}

// The rear-view mirror's camera, above the roof looking back, drawing into the mirror's picture.
void AddMirror(const CarSheet& sheet, eng::Entity& car) {
    eng::Entity& e = eng::Entity::Create("RearViewMirror", car.GetTransform());
    e.GetTransform().SetLocalPosition({0, sheet.groundClearance + sheet.bodyHeight + 0.35f, 0});
    e.GetTransform().SetLocalEulerAngles({4, 180, 0});
    auto& camera = e.AddComponent<eng::Camera>();
    camera.SetFieldOfView(38);
    camera.SetNearClipPlane(sheet.length / 2);
    camera.SetFarClipPlane(600);
    RegisterMirrorTexture();
    camera.SetTargetTexture(eng::Assets::Load<eng::RenderTexture>(MirrorTexturePath()));
    e.AddComponent<Vrek::QelMirrorCamera>();
}

// The car without its look.
eng::Entity& BuildBareCarTemplate(const CarSheet& sheet, CarRole role) {
    eng::Entity& car = eng::Assets::CreateTemplate(CarTemplatePath(sheet.name, role));
    car.SetLayer(kVehicleLayer);
    auto& body = car.AddComponent<eng::Rigidbody>();
    body.SetMass(sheet.mass);
    body.SetCentreOfMass({0, sheet.centreOfMassHeight, 0});

    auto& controller = car.AddComponent<Dravo::VehicleController>();
    for (const auto& [field, value] : sheet.tuning)
        ApplyTuning(controller, field, value);
    if (role == CarRole::Player) {
        AddPlayerParts(sheet, car);
        AddMirror(sheet, car);
    }
    AddCameraMarkers(sheet, car);

    AddBody(sheet, car);
    for (const WheelPlace& place : kWheels)
        AddWheel(sheet, place, car);
    return car;
}

}  // namespace

void AddAiDriver(const CarSheet& sheet, eng::Entity& car) {
    auto& controller = *car.GetComponent<Dravo::VehicleController>();
    controller.maxSpeedForward = std::max(controller.maxSpeedForward, kAiTopSpeed);
    // The race engines are strong for their tyres; the AI drives with traction control.
    controller.tractionControl = true;
    auto& driver = car.AddComponent<Vrek::OpponentControl>();
    ConfigureDriver(driver);
    // The rays run at the middle of the body's side, above the track and below the roof.
    driver.sensorHeight = sheet.groundClearance + sheet.bodyHeight / 2;
    car.AddComponent<Vrek::TeamsAI>();
    auto& tuning = car.AddComponent<Dravo::QelAIDifficulty>();
    tuning.isDemoDerby = sheet.derbyType.has_value();
    if (!sheet.derbyType) return;
    tuning.isIntegra = *sheet.derbyType == 0;
    tuning.isHQ = *sheet.derbyType == 1;
    tuning.isRoadrunner = *sheet.derbyType == 2;
    tuning.isHearse = *sheet.derbyType == 3;
    tuning.isVolvo = *sheet.derbyType == 4;
}

void InstallAiDriver() {
    Vrek::AiDriverControl::SetFactory([](eng::Entity& car) -> Vrek::AiDriverControl& {
        auto& driver = car.AddComponent<Vrek::OpponentControl>();
        ConfigureDriver(driver);
        // The rays run at the middle of the body.
        if (const auto* body = car.GetComponentInChildren<eng::BoxCollider>())
            driver.sensorHeight = body->Centre().y;
        return driver;
    });
    Vrek::PlayerInputControl::SetFactory([](eng::Entity& car) -> Vrek::PlayerInputControl& {
        return car.AddComponent<Dravo::VehicleStandardInput>();
    });
}

void RegisterMirrorTexture() {
    if (!eng::Assets::HasData(MirrorTexturePath()))
        eng::Assets::CreateData<eng::RenderTexture>(
            MirrorTexturePath(), std::string(kMirrorTexture), kMirrorWidth, kMirrorHeight);
}

std::string MirrorTexturePath() {
    return fmt::format("Textures/{}", kMirrorTexture);
}

std::string CarTemplatePath(std::string_view name, CarRole role) {
    const char* folder = "AIVehicles";
    if (role == CarRole::Player) folder = "PlayerVehicles";
    if (role == CarRole::Online) folder = "OnlineVehicles";
    return fmt::format("{}/{}", folder, name);
}

eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role) {
    return BuildCarTemplate(sheet, role, StablePaint(sheet.name));
}

eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role, eng::Color paint) {
    eng::Entity& car = BuildBareCarTemplate(sheet, role);
    DressCar(car, paint);
    AddCarExtras(sheet, car, role);
    return car;
}

eng::Entity& BuildCarTemplate(const CarSheet& sheet, CarRole role, const CarLook& look) {
    eng::Entity& car = BuildBareCarTemplate(sheet, role);
    DressCar(car, look);
    return car;
}

int RegisterCarTemplates(std::string_view resource) {
    SetUpPhysicsLayers();
    InstallAiDriver();
    int count = 0;
    for (const CarSheet& sheet : LoadCarSheets(resource)) {
        BuildCarTemplate(sheet, CarRole::Player);
        AddAiDriver(sheet, BuildCarTemplate(sheet, CarRole::AI));
        ++count;
    }
    return count;
}

}  // namespace content
