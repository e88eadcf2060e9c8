#pragma once

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/engine_test.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"

namespace Dravo::testing {

// Flat ground, the physics layers, and a test car's two templates as the content builds them:
// the player's, tagged "Player", and the AI's with its driver, tagged "Opponent"; both carry a
// Statistics.
class CarFixture : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::SetUpPhysicsLayers();
        eng::Entity& ground = eng::Entity::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().SetSize({400, 1, 400});
        content::CarSheet sheet;
        sheet.name = "TestCar";
        player_ = &content::BuildCarTemplate(sheet, content::CarRole::Player);
        player_->SetTag(Vrek::kPlayerTag);
        ai_ = &content::BuildCarTemplate(sheet, content::CarRole::AI);
        content::AddAiDriver(sheet, *ai_);
        ai_->SetTag(Vrek::kOpponentTag);
        for (eng::Entity* car : {player_, ai_})
            car->AddComponent<Vrek::Statistics>();
    }

    // A car at `at`, facing `yaw` degrees round from +Z, its AI driver switched off, after one
    // frame of `step`.
    eng::Entity& MakeCar(bool ai, eng::Vec3 at = {}, float yaw = 0, float step = kFrame) {
        eng::Entity& car = eng::Instantiate(ai ? *ai_ : *player_, at, eng::Quat::Euler(0, yaw, 0));
        if (auto* driver = car.GetComponent<Vrek::OpponentControl>()) driver->SetEnabled(false);
        RunFrames(1, step);
        return car;
    }

    eng::Entity* player_ = nullptr;
    eng::Entity* ai_ = nullptr;
};

}  // namespace Dravo::testing
