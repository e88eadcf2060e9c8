/*
 * Follows oval tracks from their data file to the physics world. Files are read by
 * LoadOvalTrackData, and the same data feeds both OvalPath, which converts between points and a
 * distance and offset along the lap, and the builder, which creates the entities. The tests on the
 * built track use the path to choose where to probe and raycasts to see what the builder put
 * there. Tests with broken files write them into a temp data root, while the others read the
 * shipped tracks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/tracks/oval_path.h"
#include "content/tracks/oval_track_builder.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physic_material.h"
#include "engine/physics/physics.h"
#include "engine/storage/durable_file.h"
#include "engine/testing/engine_test.h"
#include "tests/content/temp_data_root.h"

namespace content {
namespace {

using eng::Vec3;

TEST(OvalTrackDataTest, ShippedTracksAreOvalsOfDifferentSize) {
    // No temp root is set up here, so these names lead to the shipped files.
    const auto oval = LoadOvalTrackData("tracks/oval.json");
    const auto speedway = LoadOvalTrackData("tracks/speedway.json");
    ASSERT_TRUE(oval && speedway);
    // Accepts a lap from 390 to 410. The speedway must then be more than 100 longer than whatever
    // the oval measures.
    EXPECT_NEAR(oval->LapLength(), 400, 10);
    EXPECT_GE(oval->trackWidth, 14);
    EXPECT_GT(oval->banking, 0);
    EXPECT_GT(speedway->LapLength(), oval->LapLength() + 100);
}

using TrackFileTest = testing::TempDataRootTest;

// `file` also labels the case in a failure report, and `logged` needs to be only a part of the
// error.
struct BadFileCase {
    const char* file;
    std::string text;  // empty: do not write the file
    const char* logged;
};

// Every broken field gives one error naming the file and the field, and no track is built.
TEST_F(TrackFileTest, UnusableFilesGiveNoTrack) {
    // Keys left out keep their defaults, so each small file has just the fault it spells out. Some
    // faults lie in a combination: in fine.json two straights of 2000 and two half circles of
    // radius 1000 make a lap of about 10283, which at 0.25 a segment is over 41000 segments. In
    // overflow.json, 1e300 is valid JSON and fits a double but not a float.
    const std::vector<BadFileCase> cases = {
        {"broken.json", "{ \"trackWidth\": ", "broken.json: it is not valid JSON"},
        {"list.json", "[1, 2]", "does not hold a JSON object"},
        {"deep.json", std::string(100000, '[') + std::string(100000, ']'), "nests deeper than"},
        {"huge.json", std::string(eng::kMaxFileBytes + 1, ' '), "larger than"},
        {"wrongtype.json", R"({"trackWidth": "wide"})", "trackWidth must be a number"},
        {"narrow.json", R"({"trackWidth": -3})", "trackWidth must be a number from 1 to 100"},
        {"name.json", R"({"name": 5})", "name must be text"},
        {"escape.json", R"({"name": "../Oval"})", "name must be one plain name"},
        {"tight.json", R"({"bendRadius": 6})", "bendRadius leaves no infield"},
        {"vast.json", R"({"bendRadius": 1e6})", "bendRadius must be a number from 1 to 1000"},
        {"overflow.json", R"({"straightLength": 1e300})", "straightLength must be a number"},
        {"steep.json", R"({"banking": 60})", "banking"},
        {"coarse.json", R"({"segmentLength": 0})", "segmentLength"},
        {"fine.json", R"({"segmentLength": 0.25, "bendRadius": 1000, "straightLength": 2000})",
         "segmentLength makes more than"},
        {"slippery.json", R"({"surfaceFriction": -1})", "surfaceFriction must be a number"},
        {"columns.json", R"({"gridColumnSpacing": -5})", "gridColumnSpacing must be a number"},
        {"wide.json", R"({"gridColumnSpacing": 40})", "gridColumnSpacing is wider than the track"},
        {"rows.json", R"({"gridRows": 1000000000})", "gridRows must be a whole number"},
        {"halfrow.json", R"({"gridRows": 2.5})", "gridRows must be a whole number"},
        {"longgrid.json", R"({"gridRows": 50, "gridRowSpacing": 100})", "longer than the lap"},
        {"start.json", R"({"startDistance": 5000})", "startDistance lies beyond the lap"},
        {"missing.json", "", "not found"},
        {"../outside.json", "", "leaves the data folder"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The count below covers one case only, so errors from the case before must be gone.
        eng::Log::ClearCaptured();
        // The last two cases have no text: one file is simply absent, and the other name is
        // refused for pointing outside the folder.
        if (!c.text.empty()) Write(c.file, c.text);
        EXPECT_FALSE(LoadOvalTrackData(c.file));
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, c.logged));
        EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1) << "one clear error";
        // Stands after the count on purpose, because it reads the same bad file again and can log
        // a second error.
        EXPECT_EQ(BuildOvalTrackFromFile(c.file), nullptr);
    }
}

TEST_F(TrackFileTest, AFolderIsNoTrackFile) {
    // The folder carries a .json name, so the name gives no hint and the kind of entry has to be
    // checked.
    std::filesystem::create_directory(DataDir().Path() / "folder.json");
    EXPECT_FALSE(LoadOvalTrackData("folder.json"));
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "is not a regular file"));
}

TEST_F(TrackFileTest, KeysLeftOutKeepTheirDefaults) {
    Write("partial.json", R"({"name": "Short", "straightLength": 50})");
    const auto data = LoadOvalTrackData("partial.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "Short");
    EXPECT_FLOAT_EQ(data->straightLength, 50);
    // Compared with a default-built value and not with a number, so the default can change without
    // touching this test.
    EXPECT_FLOAT_EQ(data->trackWidth, OvalTrackData{}.trackWidth);
}

TEST(OvalPathTest, DistanceAndOffsetRoundTrip) {
    OvalTrackData data;
    // Banking is switched on to show that it does not disturb the distance and offset, which are
    // measured on the level.
    data.banking = 5;
    const OvalPath path(data);
    EXPECT_NEAR(path.Length(), data.LapLength(), 1e-3f);
    // Steps of 7.3 spread the samples over straights and bends. The half-metre look-ahead inside
    // allows 0.01 because a bend of radius r strays from its tangent by about 0.5 * 0.5 / (2 * r),
    // which is 0.005 for a radius of 25.
    for (float s = 0; s < path.Length(); s += 7.3f) {
        const OvalPath::Sample here = path.At(s);
        for (const float offset : {-6.0f, 0.0f, 5.0f}) {
            // Goes sideways from the centre line, negative offsets towards the infield, then asks
            // the path to recover both numbers from the bare point.
            const Vec3 p = here.point + here.outward * offset;
            EXPECT_NEAR(path.DistanceOf(p), s, 1e-2f) << "s " << s << " offset " << offset;
            EXPECT_NEAR(path.OffsetOf(p), offset, 1e-2f) << "s " << s;
        }
        // The line runs on without jumps, anticlockwise seen from above.
        EXPECT_LT(Vec3::Distance(here.point + here.tangent * 0.5f, path.At(s + 0.5f).point), 0.01f);
        // The product is 1 only if tangent and outward are level unit vectors at right angles and
        // the lap runs the expected way round. Driven the other way it would be -1.
        EXPECT_NEAR(Vec3::Dot(Vec3::Cross(Vec3::Up(), here.tangent), here.outward), 1, 1e-4f);
    }
    EXPECT_FLOAT_EQ(path.At(0).banking, data.banking);  // a bend runs into the straight
    // Halfway along the straight the banking has faded out completely.
    EXPECT_FLOAT_EQ(path.At(data.straightLength / 2).banking, 0);
}

class OvalTrackTest : public eng::testing::EngineTest {
protected:
    // The optional is dereferenced unchecked, so these tests depend on the shipped oval loading.
    // The built track is held by plain pointer and the fixture does not delete it.
    void SetUp() override {
        EngineTest::SetUp();
        data_ = *LoadOvalTrackData("tracks/oval.json");
        root_ = &BuildOvalTrack(data_);
    }

    // What is under a point of the track, seen from above.
    static eng::RaycastHit Down(Vec3 at) {
        // The ray starts 10 above the point and is 20 long, so it finds ground up to 10 higher or
        // lower than expected. A miss fails the test but still returns the empty hit, so callers
        // that read the material check it first.
        eng::RaycastHit hit;
        EXPECT_TRUE(eng::Physics::Raycast(at + Vec3{0, 10, 0}, Vec3::Down(), hit, 20));
        return hit;
    }

    OvalTrackData data_;
    eng::Entity* root_ = nullptr;
};

TEST_F(OvalTrackTest, SurfacesUnderfoot) {
    const OvalPath path(data_);
    const float half = data_.trackWidth / 2;
    // The lap starts with a straight and each bend is a half circle of length PI * radius, so this
    // is the middle of the first bend. With a straight of 100 and a radius of 30 it would be 100 +
    // 47.1 = 147.1.
    const float bend = data_.straightLength + eng::Mathf::PI * data_.bendRadius / 2;
    struct Spot {
        const char* what;
        float distance, offset;
        const char* material;
    };
    // The offsets stay 0.5 or more away from the edge at `half`, so that no ray lands on the seam
    // between two surfaces.
    const std::vector<Spot> spots = {
        {"tarmac on the straight", 20, 0, "Track"},
        {"tarmac in the bend", bend, half - 0.5f, "Track"},
        {"apron inside the track", 20, -half - 1, "GrassCut"},
        {"outfield outside the track", bend, half + 1, "Grass"},
        {"beyond the outer wall", 20, half + data_.outfieldWidth + 5, "Grass"},
    };
    for (const Spot& s : spots) {
        const eng::RaycastHit hit = Down(path.SurfacePoint(s.distance, s.offset));
        ASSERT_NE(hit.material, nullptr) << s.what;
        EXPECT_EQ(hit.material->name, s.material) << s.what;
    }
    // The origin is the middle of the oval, and the infield shares its material with the apron.
    EXPECT_EQ(Down({0, 0, 0}).material->name, "GrassCut") << "infield";
    // The bend is banked: its outer edge stands above its inner edge.
    const float rise =
        Down(path.SurfacePoint(bend, half)).point.y - Down(path.SurfacePoint(bend, -half)).point.y;
    // Offsets are measured on the level, so the rise is width times the tangent of the banking: a
    // width of 15 at 5 degrees gives about 1.31.
    EXPECT_NEAR(rise, data_.trackWidth * std::tan(data_.banking * eng::Mathf::Deg2Rad), 0.05f);
}

TEST_F(OvalTrackTest, WallsHemTheTrackIn) {
    const OvalPath path(data_);
    // The walls stand where the strips beside the tarmac end. A track 14 wide with an apron of 3
    // has its inner wall at -7 - 3 = -10.
    const float inner = -data_.trackWidth / 2 - data_.apronWidth;
    const float outer = data_.trackWidth / 2 + data_.outfieldWidth;
    for (const float s : {20.0f, 150.0f, 300.0f}) {
        const Vec3 outward = path.At(s).outward;
        // From a metre short of each wall, just above the (banked) ground.
        for (const auto& [from, direction] :
             {std::pair{outer - 1, outward}, {inner + 1, -outward}}) {
            // The ray may run 5 but must hit after about 1, so a wall that is missing, out of
            // place or hidden behind something else fails.
            eng::RaycastHit hit;
            const Vec3 origin = path.SurfacePoint(s, from) + Vec3{0, 0.3f, 0};
            ASSERT_TRUE(eng::Physics::Raycast(origin, direction, hit, 5)) << s;
            EXPECT_TRUE(hit.entity->CompareTag("Wall")) << s;
            EXPECT_NEAR(hit.distance, 1, 0.1f) << s;
        }
    }
}

TEST_F(OvalTrackTest, StartLineAndGrid) {
    const eng::Entity* line = eng::Entity::Find("StartFinish");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->CompareTag("FinishLine"));
    // As a trigger the line reports cars that cross it without stopping them.
    EXPECT_TRUE(line->GetComponent<eng::BoxCollider>()->IsTrigger());
    const OvalPath path(data_);
    const eng::Transform* grid = root_->GetTransform().Find("SpawnPoints");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->ChildCount(), 8);
    for (const eng::Transform* spawn : grid->Children()) {
        const Vec3 p = spawn->Position();
        const float s = path.DistanceOf(p);
        // Distances start again from 0 each lap, so this also demands that the grid does not reach
        // back past distance 0. A place there would read as nearly a full lap and fail.
        EXPECT_LT(s, data_.startDistance) << "behind the line";
        // Leaves at least 1 between the middle of a grid place and the edge of the tarmac.
        EXPECT_LT(std::fabs(path.OffsetOf(p)), data_.trackWidth / 2 - 1);
        EXPECT_NEAR(Down(p).point.y, p.y, 0.01f) << "on the tarmac";
        // Both vectors have length 1, so 0.99 lets a car point at most about 8 degrees away from
        // the driving direction.
        EXPECT_GT(Vec3::Dot(spawn->Forward(), path.At(s).tangent), 0.99f);
    }
}

}  // namespace
}  // namespace content
