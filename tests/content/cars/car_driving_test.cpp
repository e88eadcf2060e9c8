/*
 * Drives each car of the shipped sheet round the real oval in simulated time and checks the lap,
 * the body's roll and the distance from the path. The fixture registers the car templates and
 * builds the track once per test; the cars then take turns on it, each spawned at the same point,
 * driven by a ScriptedDriver and destroyed before the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "scripted_driver.h"

namespace content {
namespace {

class CarDrivingTest : public eng::testing::EngineTest {
protected:
    // The templates must be registered before SpawnAt loads one, and the track data must be read
    // before the track is built from it.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterCarTemplates();
        track_ = *LoadOvalTrackData("tracks/oval.json");
        root_ = &BuildOvalTrack(track_);
    }

    eng::Entity& SpawnAt(const std::string& name, int slot) {
        const auto carTemplate = eng::Assets::LoadTemplate(CarTemplatePath(name, CarRole::AI));
        // The spawn points are the children of one track node; at() throws for a slot that does
        // not exist.
        const eng::Transform& spawn =
            *root_->GetTransform().Find("SpawnPoints")->Children().at(static_cast<size_t>(slot));
        return eng::Instantiate(*carTemplate, spawn.Position(), spawn.Rotation());
    }

    OvalTrackData track_;
    eng::Entity* root_ = nullptr;
};

// Every car, tuned as shipped, laps the oval on a steady line without rolling or leaving the
// track; how fast it goes is the car's own business.
TEST_F(CarDrivingTest, EveryCarLapsTheOval) {
    const OvalPath path(track_);
    const float half = track_.trackWidth / 2;
    for (const CarSheet& sheet : LoadCarSheets("cars/cars.json")) {
        eng::Entity& car = SpawnAt(sheet.name, 0);
        auto& driver = car.AddComponent<testing::ScriptedDriver>(track_, -2.0f, 16.0f);
        float seconds = 0;
        float widest = 0;
        bool rolled = false;
        // The clock advances 0.02 s per frame, so a car that never finishes is given up after
        // about 3000 frames instead of hanging the test.
        while (driver.Laps() < 1 && seconds < 60) {
            RunFrames(1, 0.02f);
            seconds += 0.02f;
            widest = std::max(widest, std::fabs(path.OffsetOf(car.GetTransform().Position())));
            const float roll = car.GetTransform().EulerAngles().z;
            // The band expects angles from 0 to 360, where a lean of 10 degrees reads as 10 or
            // 350; between 60 and 300 the car leans more than 60 degrees to either side.
            rolled = rolled || (roll > 60 && roll < 300);
        }
        EXPECT_EQ(driver.Laps(), 1) << sheet.name << " took too long";
        EXPECT_LT(seconds, 35) << sheet.name;
        EXPECT_FALSE(rolled) << sheet.name;
        // The offset is that of the car's root position, not of its outer wheels, compared with
        // half the track width.
        EXPECT_LT(widest, half) << sheet.name << " left the tarmac";
        RecordProperty(sheet.name + "_lap_seconds", std::to_string(seconds));
        // A frame runs after the destroy, before the next car is spawned in the same slot.
        eng::Destroy(car);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace content
