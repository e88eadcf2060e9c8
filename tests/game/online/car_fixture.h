/*
 * Puts one online car, built from a default sheet, on flat ground and hands tests its entity,
 * network input and vehicle controller. No session is started, so tests call the components
 * directly and step frames themselves.
 */
#pragma once

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/engine_test.h"
#include "game/online/vehicle_network_input.h"
#include "game/race/race_types.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace online_testing {

// A networked car's physics and input on flat ground.
class CarTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::SetUpPhysicsLayers();
        eng::Entity& ground = eng::Entity::Create("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height at which the
        // car is placed.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().SetSize({2000, 1, 2000});
        content::CarSheet sheet;
        sheet.name = "TestCar";
        eng::Entity& carTemplate = content::BuildCarTemplate(sheet, content::CarRole::Online);
        carTemplate.SetTag(Vrek::kPlayerTag);
        carTemplate.AddComponent<VehicleNetworkInput>();
        // The template must be complete before this copy is made; the pointers below refer to the
        // copy, not to the template.
        car_ = &eng::Instantiate(carTemplate, {0, 0, 0}, {});
        input_ = car_->GetComponent<VehicleNetworkInput>();
        controller_ = car_->GetComponent<Dravo::VehicleController>();
    }

    eng::Entity* car_ = nullptr;
    VehicleNetworkInput* input_ = nullptr;
    Dravo::VehicleController* controller_ = nullptr;
};

}  // namespace online_testing
