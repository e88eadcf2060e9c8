#pragma once

#include <string>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/race/progress_tracker.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "tests/game/race/race_fixture.h"

namespace Vrek::testing {

// The race fixture's small track on flat ground, with AI cars built as the content builds them.
class AiTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        content::SetUpPhysicsLayers();
        eng::Entity& ground = eng::Entity::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<eng::BoxCollider>().SetSize({1000, 1, 1000});
        content::CarSheet sheet;
        sheet.name = "TestCar";
        carTemplate_ = &content::BuildCarTemplate(sheet, content::CarRole::AI);
        content::AddAiDriver(sheet, *carTemplate_);
        carTemplate_->SetTag(kOpponentTag);
        carTemplate_->AddComponent<Statistics>();
        carTemplate_->AddComponent<ProgressTracker>();
    }

    // A car facing +Z (or `yaw` degrees round), its driver switched off so a test runs its steps.
    OpponentControl& MakeAiCar(const std::string& name, const std::string& team, eng::Vec3 at,
                               float yaw = 0, const std::string& tag = kOpponentTag) {
        eng::Entity& car = eng::Instantiate(*carTemplate_, at, eng::Quat::Euler(0, yaw, 0));
        car.SetName(name);
        car.SetTag(tag);
        auto& stats = *car.GetComponent<Statistics>();
        stats.racerDetails = {name, "TestCar", team};
        auto& driver = *car.GetComponent<OpponentControl>();
        driver.SetEnabled(false);
        return driver;
    }

    static Statistics& StatsOf(const OpponentControl& driver) {
        return *driver.GetComponent<Statistics>();
    }

    // Holds a car where it stands, whatever its driver asks.
    static void Pin(OpponentControl& driver) {
        driver.GetComponent<eng::Rigidbody>()->SetKinematic(true);
    }

    eng::Entity* carTemplate_ = nullptr;
};

}  // namespace Vrek::testing
