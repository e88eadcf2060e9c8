/*
 * Sets up the scene that the driving tests share. SetUp lays the ground and builds one car
 * template before each test body; the test then places as many copies as it needs and adds boxes
 * as obstacles. Nothing moves until the test runs steps, so positions, velocities and inputs set
 * beforehand all count from the first step on.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/engine_test.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo::testing {

// A flat tarmac test ground and a 1,400 kg rear-driven car with round tuning values.
class VehicleTest : public eng::testing::EngineTest {
protected:
    static constexpr float kMass = 1400;
    static constexpr float kTopSpeed = 25;
    // Force per wheel: the braking test multiplies it by four to get the force on the car.
    static constexpr float kBrakeForce = 3000;

    void SetUp() override {
        EngineTest::SetUp();
        content::SetUpPhysicsLayers();
        // Reaches 2000 m from the centre each way. A car at 25 m/s covers at most 750 m in 30 s,
        // so the longest run stays on the ground.
        FlatGround(2000);
        carTemplate_ = &content::BuildCarTemplate(TestCarSheet(), content::CarRole::AI);
    }

    static content::CarSheet TestCarSheet() {
        content::CarSheet sheet;
        sheet.name = "TestCar";
        sheet.mass = kMass;
        sheet.tuning = {{"maxSpeedForward", kTopSpeed},
                        {"maxDriveForce", 4000},
                        {"maxBrakeForce", kBrakeForce},
                        {"tireFriction", 1.5f},
                        {"forceCurveShape", 0.6f},
                        {"aeroDrag", 0.3f},
                        {"antiRoll", 0.3f}};
        return sheet;
    }

    // Runs no step, so the caller can still change the new car before it first moves.
    VehicleController& MakeCar(eng::Vec3 position = {}, eng::Quat rotation = {}) {
        eng::Entity& car = eng::Instantiate(*carTemplate_, position, rotation);
        return *car.GetComponent<VehicleController>();
    }

    // A square of tarmac at y = 0, as a triangle mesh like the track's surface.
    static void FlatGround(float halfSize) {
        auto mesh = std::make_shared<eng::CollisionMesh>();
        mesh->vertices = {{-halfSize, 0, -halfSize},
                          {-halfSize, 0, halfSize},
                          {halfSize, 0, halfSize},
                          {halfSize, 0, -halfSize}};
        // Two triangles share the diagonal from corner 0 to corner 2, both wound so that they face
        // up.
        mesh->indices = {0, 1, 2, 0, 2, 3};
        auto& collider = eng::Entity::Create("Ground").AddComponent<eng::MeshCollider>();
        collider.SetMesh(std::move(mesh));
        eng::PhysicMaterial tarmac;
        tarmac.name = "Track";
        tarmac.dynamicFriction = tarmac.staticFriction = 1.0f;
        collider.SetMaterial(tarmac);
    }

    // The centre is the middle of the box, so a wall 2 m high placed at y = 1 stands on the
    // ground. The entity is returned for the caller to tag.
    static eng::Entity& StaticBox(std::string name, eng::Vec3 centre, eng::Vec3 size,
                                  std::string material, float friction) {
        eng::Entity& e = eng::Entity::Create(std::move(name));
        e.GetTransform().SetPosition(centre);
        auto& box = e.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        eng::PhysicMaterial m;
        m.name = std::move(material);
        m.dynamicFriction = m.staticFriction = friction;
        box.SetMaterial(m);
        return e;
    }

    // Every entity below the car, not the car's root, as the race does for a knocked-out car.
    static void MoveBelowToLayer(eng::Transform& root, int layer) {
        for (eng::Transform* child : root.Children()) {
            child->GetEntity().SetLayer(layer);
            MoveBelowToLayer(*child, layer);
        }
    }

    // Runs physics steps of 0.02 s.
    void RunSteps(int steps) { RunFrames(steps, 0.02f); }

    // Points at the template, which tests copy and never drive. It is null until SetUp has run.
    eng::Entity* carTemplate_ = nullptr;
};

}  // namespace Dravo::testing
