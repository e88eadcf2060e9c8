/*
 * Checks the way from the car list to a drivable car: JSON text is read into sheets, sheets are
 * built into player and AI templates, and templates are instantiated and measured. The shipped
 * list is checked for plausible data, while small lists written to a temporary data root check how
 * bad input is reported. The template tests register the cars first and then load them by path,
 * since the paths lead nowhere before that. Expected values are taken from the same sheets the
 * templates were built from, so a change to a car's numbers needs no change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "content/cars/physics_layers.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "game/vehicles/physics/qel_setups.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"
#include "tests/content/temp_data_root.h"

namespace content {
namespace {

using eng::Vec3;

TEST(CarSheetsTest, ShippedCarsAreASuperstockAndFiveDerbyTypes) {
    const std::vector<CarSheet> sheets = LoadCarSheets("cars/cars.json");
    ASSERT_EQ(sheets.size(), 6u);
    std::set<int> derbyTypes;
    int superstocks = 0;
    for (const CarSheet& sheet : sheets) {
        EXPECT_GE(sheet.mass, 1100) << sheet.name;
        EXPECT_LE(sheet.mass, 1800) << sheet.name;
        // A body longer than the wheelbase and wider than the track reaches beyond the wheel
        // centres on both axes.
        EXPECT_GT(sheet.length, sheet.wheelbase) << sheet.name;
        EXPECT_GT(sheet.width, sheet.track) << sheet.name;
        // The test is for a value being present, not for its being non-zero: type 0 is a derby car
        // too.
        if (sheet.derbyType) {
            derbyTypes.insert(*sheet.derbyType);
        } else {
            ++superstocks;
        }
    }
    EXPECT_EQ(superstocks, 1);
    // The set drops duplicates, but six sheets less one superstock leave five derby cars, so five
    // different values mean each type occurs once.
    EXPECT_EQ(derbyTypes, (std::set<int>{0, 1, 2, 3, 4}));
}

class CarFileTest : public testing::TempDataRootTest {
protected:
    // Each call overwrites the same file, so a loop can load one text after another within a test.
    std::vector<CarSheet> LoadText(const std::string& text) const {
        Write("cars.json", text);
        return LoadCarSheets("cars.json");
    }
};

struct BadCarCase {
    const char* car;  // the second entry of the cars list, after a good car
    // Text expected right after the "cars.json: " prefix. It need not be the whole message, so
    // some cases stop at the field's name.
    const char* logged;
};

// Each broken field leaves that one car out with one error naming the file and the field.
TEST_F(CarFileTest, UnusableCarsAreLeftOut) {
    // The index in the messages counts from 0, so the broken second entry is cars[1]. The cases
    // cover a wrong type, a missing or repeated name, a name that is a path, and numbers out of
    // range; 1e300 is valid JSON but does not fit in a float.
    const std::vector<BadCarCase> cases = {
        {R"(5)", "cars[1] must be an object"},
        {R"({"mass": 1200})", "cars[1].name is missing"},
        {R"({"name": 7})", "cars[1].name must be text"},
        {R"({"name": "../Escape"})", "cars[1].name must be one plain name"},
        {R"({"name": "Good"})", "cars[1].name is used by another car"},
        {R"({"name": "Heavy", "mass": -5})", "cars[1].mass must be a number from 50"},
        {R"({"name": "Typed", "mass": "heavy"})", "cars[1].mass must be a number"},
        {R"({"name": "Huge", "length": 1e6})", "cars[1].length must be a number"},
        {R"({"name": "Flat", "wheelRadius": 1e300})", "cars[1].wheelRadius must be a number"},
        {R"({"name": "Odd", "derbyType": 7})", "cars[1].derbyType must be a whole number"},
        {R"({"name": "Odd", "derbyType": "HQ"})", "cars[1].derbyType must be a whole number"},
        {R"({"name": "Sideways", "drive": "sideways"})", "cars[1].drive must be front, rear"},
        {R"({"name": "Ice", "tuning": {"tireFriction": -1}})",
         "cars[1].tuning.tireFriction must be a number from 0"},
        {R"({"name": "Bias", "tuning": {"brakeBalance": 3}})", "cars[1].tuning.brakeBalance"},
        {R"({"name": "Text", "tuning": {"aeroDrag": "low"}})", "cars[1].tuning.aeroDrag"},
        {R"({"name": "List", "tuning": [1]})", "cars[1].tuning must be an object"},
    };
    for (const BadCarCase& c : cases) {
        SCOPED_TRACE(c.car);
        // The error count below is per case, so what earlier cases logged has to go first.
        eng::Log::ClearCaptured();
        // For the first case this gives {"cars": [{"name": "Good"}, 5]}. The good car has a name
        // only, which also shows that its other fields may be left out.
        const auto sheets = LoadText(std::string(R"({"cars": [{"name": "Good"}, )") + c.car + "]}");
        // Stops the test here on a wrong count, because the next line reads the first element.
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].name, "Good");
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, std::string("cars.json: ") + c.logged));
        // A second error would mean that reading went on with a car already refused.
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1) << "one clear error";
    }
}

TEST_F(CarFileTest, UnknownTuningFieldIsSkippedWithAWarning) {
    const auto sheets = LoadText(R"({"cars": [{"name": "A", "tuning": {"warpDrive": 9,
        "maxSpeedForward": 31, "tractionControl": true}}]})");
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "warpDrive"));
    // Two of the three fields are kept: the unknown one costs neither the car nor the fields
    // listed after it.
    ASSERT_EQ(sheets[0].tuning.size(), 2u);
    // Building the car carries the check past the parser: one number and one boolean must arrive
    // in the controller's own fields.
    eng::Entity& car = BuildCarTemplate(sheets[0], CarRole::AI);
    const auto* controller = car.GetComponent<Dravo::VehicleController>();
    EXPECT_FLOAT_EQ(controller->maxSpeedForward, 31);
    EXPECT_TRUE(controller->tractionControl);
}

TEST_F(CarFileTest, FileWithoutACarListGivesNone) {
    // The cases go from the outside in: JSON of the wrong kind, text that is no JSON, an object
    // without the list, and a list of the wrong type.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "does not hold a JSON object"},
        {"{ nope", "not valid JSON"},
        {R"({})", "cars is missing"},
        {R"({"cars": 5})", "cars must be a list"},
    };
    for (const auto& [text, logged] : cases) {
        SCOPED_TRACE(text);
        eng::Log::ClearCaptured();
        EXPECT_TRUE(LoadText(text).empty());
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, logged));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    }
}

class CarTemplatesTest : public eng::testing::EngineTest {};

TEST_F(CarTemplatesTest, EveryCarHasAPlayerAndAnAIVersion) {
    // The result counts cars, not templates: six sheets give 6, although each is registered for
    // two roles.
    ASSERT_EQ(RegisterCarTemplates(), 6);
    EXPECT_EQ(eng::Layers::LayerToName(kIgnoreCollisionLayer), "IgnoreCollision");
    for (const CarSheet& sheet : LoadCarSheets("cars/cars.json")) {
        const auto player = eng::Assets::LoadTemplate(CarTemplatePath(sheet.name, CarRole::Player));
        // The AI path is spelled out here instead of asking CarTemplatePath, which pins the folder
        // name that other code may load from.
        const auto ai = eng::Assets::LoadTemplate("AIVehicles/" + sheet.name);
        ASSERT_TRUE(player && ai) << sheet.name;
        EXPECT_EQ(ai->GetComponent<Dravo::QelSetups>(), nullptr) << sheet.name;
        const auto* setups = player->GetComponent<Dravo::QelSetups>();
        ASSERT_NE(setups, nullptr) << sheet.name;
        // The order matters: a flag's position is the derbyType number that sets it, so type 0
        // goes with isIntegra and type 4 with isVolvo.
        const bool flags[] = {setups->isIntegra, setups->isHQ, setups->isRR, setups->isHearse,
                              setups->isVolvo};
        for (int type = 0; type < 5; ++type) {
            // A sheet without a derbyType equals none of the numbers, so a superstock must have
            // all five flags clear.
            EXPECT_EQ(flags[type], sheet.derbyType == type) << sheet.name << " flag " << type;
        }
        EXPECT_FLOAT_EQ(player->GetComponent<eng::Rigidbody>()->Mass(), sheet.mass);

        const eng::Transform& root = player->GetTransform();
        for (const char* name : {"Body", "WheelLF", "WheelRF", "WheelLB", "WheelRB"}) {
            const eng::Transform* part = root.Find(name);
            ASSERT_NE(part, nullptr) << sheet.name << " " << name;
            EXPECT_EQ(part->GetEntity().Layer(), kVehicleLayer) << sheet.name << " " << name;
        }
        EXPECT_NE(root.Find("Body")->GetComponent<eng::BoxCollider>(), nullptr);
        EXPECT_TRUE(root.Find("WheelLF")->GetComponent<Dravo::VehicleWheel>()->steer);
        EXPECT_FALSE(root.Find("WheelLB")->GetComponent<Dravo::VehicleWheel>()->steer);
        EXPECT_NE(root.Find("WheelRB/Visual"), nullptr) << sheet.name;
    }
}

// Each copy of a car is drawn where its physics is: the painted shell and the cabin fill the body's
// box, and a tyre of the wheel's size sits on each wheel visual, which the controller spins.
TEST_F(CarTemplatesTest, EveryCarIsDrawnOverItsBodyAndWheels) {
    RegisterCarTemplates();
    for (const CarSheet& sheet : LoadCarSheets("cars/cars.json")) {
        for (const CarRole role : {CarRole::Player, CarRole::AI}) {
            SCOPED_TRACE(CarTemplatePath(sheet.name, role));
            const auto car = eng::Assets::LoadTemplate(CarTemplatePath(sheet.name, role));
            ASSERT_TRUE(car);
            // The copy stands away from the origin and is turned by 70 degrees, so a part placed
            // in world space instead of under its parent would show up.
            eng::Entity& copy =
                eng::Instantiate(*car, Vec3{12, 0.5f, -4}, eng::Quat::Euler(0, 70, 0));
            RunFrames(1);
            const auto renderers = copy.GetComponentsInChildren<eng::MeshRenderer>();
            ASSERT_EQ(renderers.size(), 6u) << "shell, cabin and four tyres";
            // Being in this list is what counts as drawn; a renderer can exist on the copy without
            // being in it.
            const auto enabled = eng::MeshRenderer::Enabled();
            for (const eng::MeshRenderer* r : renderers) {
                EXPECT_NE(std::find(enabled.begin(), enabled.end(), r), enabled.end())
                    << r->GetEntity().Name() << " is drawn";
                EXPECT_NE(r->DrawnMesh(), nullptr);
                EXPECT_NE(r->SharedMaterial(), nullptr);
            }

            const eng::Transform& body = *copy.GetTransform().Find("Body");
            const auto* box = body.GetEntity().GetComponent<eng::BoxCollider>();
            const auto* shell = body.Find("Shell")->GetEntity().GetComponent<eng::MeshRenderer>();
            const auto* cabin = body.Find("Cabin")->GetEntity().GetComponent<eng::MeshRenderer>();
            ASSERT_TRUE(box && shell && cabin);
            // Measured in the body's own frame, the drawn parts span exactly the collider's box.
            Vec3 lo{1e9f, 1e9f, 1e9f};
            // The limits start inside out, at 1e9 and -1e9, so the first corner replaces both.
            Vec3 hi = -lo;
            for (const auto* part : {shell, cabin}) {
                const eng::Transform& t = part->GetTransform();
                const eng::Bounds mesh = part->DrawnMesh()->GetBounds();
                for (const float sx : {-1.0f, 1.0f}) {
                    for (const float sy : {-1.0f, 1.0f}) {
                        for (const float sz : {-1.0f, 1.0f}) {
                            const Vec3 corner =
                                mesh.center + Vec3::Scale(mesh.extents, {sx, sy, sz});
                            // Going through the part's transform to the world and back through the
                            // body's cancels the car's place and turn, but keeps the part's own
                            // offset and scale.
                            const Vec3 p = body.InverseTransformPoint(t.TransformPoint(corner));
                            lo = Vec3::Min(lo, p);
                            hi = Vec3::Max(hi, p);
                        }
                    }
                }
            }
            // Centre less half the size is the collider's lowest corner. The drawn parts must
            // match it to a millimetre, so both a gap and an overhang fail.
            EXPECT_LT(Vec3::Distance(lo, box->Centre() - box->Size() / 2), 1e-3f);
            EXPECT_LT(Vec3::Distance(hi, box->Centre() + box->Size() / 2), 1e-3f);

            for (const auto* wheel : copy.GetComponentsInChildren<Dravo::VehicleWheel>()) {
                const eng::Transform* tyre = wheel->visual->Find("Tyre");
                ASSERT_NE(tyre, nullptr) << wheel->GetEntity().Name();
                // Height is compared because turning the car about the vertical axis changes the x
                // and z size of a world-aligned box but not y.
                EXPECT_NEAR(tyre->GetComponent<eng::MeshRenderer>()->WorldBounds().Size().y,
                            2 * wheel->radius, 1e-3f);
            }
            // Removed before the next role or car is placed on the same spot.
            eng::Destroy(copy);
        }
    }
}

}  // namespace
}  // namespace content
