/*
 * Feeds impacts straight to the damage component, with no real collision, and then looks at the
 * mesh, the wheels, the log or the replay recorder. Points and velocities are given in the body's
 * own axes, so a wheel's local position can serve as the place of a hit. Two tests use a bare
 * sheet or crate; the others take a car from the fixture's templates. The rest shape is recorded
 * when the component is switched on, and switching it off or repairing it brings that shape back.
 */
#include <gtest/gtest.h>

#include <fmt/core.h>

#include <cmath>
#include <memory>
#include <vector>

#include "content/cars/loose_wheel.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/input/input.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/storage/player_prefs.h"
#include "game/race/race_manager.h"
#include "game/shell/ombrel_games_prefab_manager.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "game/vehicles/physics/vehicle_wheel.h"
#include "tests/game/race/race_fakes.h"
#include "tests/game/vehicles/car_fixture.h"

namespace Dravo {
namespace {

using eng::Vec3;

// A 2 x 2 m sheet in the XZ plane, a vertex every 0.1 m, cut down the middle into two halves that
// share their seam's positions (as a box's faces share its edges).
std::vector<Vec3> Sheet() {
    // Vertex (half h, column i, row j) lands at index h * 231 + i * 21 + j, 462 in all. The tests
    // index the seam by this order, so changing the loops means changing those indices too.
    std::vector<Vec3> v;
    for (const float from : {-1.0f, 0.0f}) {
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 20; ++j)
                v.push_back({from + 0.1f * static_cast<float>(i), 0, -1 + 0.1f * j});
        }
    }
    return v;
}

class VehicleDamageTest : public testing::CarFixture {
protected:
    // A car at the origin facing `yaw` degrees round from +Z, settled on its wheels.
    VehicleDamage& MakeDamage(float yaw = 0, bool ai = false) {
        // MakeCar has already run one frame, so the car has had two by the time its damage
        // component is returned.
        eng::Entity& car = MakeCar(ai, {}, yaw);
        RunFrames(1);
        return *car.GetComponent<VehicleDamage>();
    }

    // The lookups are dereferenced unchecked, so the name has to be that of a child of the car
    // that carries a VehicleWheel.
    static VehicleWheel& Wheel(const VehicleDamage& damage, const char* name) {
        return *damage.GetTransform().Find(name)->GetEntity().GetComponent<VehicleWheel>();
    }

    // A race of that class.
    static Vrek::RaceManager& Race(bool derby) {
        auto& race = eng::Entity::Create("RaceManager").AddComponent<Vrek::RaceManager>();
        race.isDemoDerby = derby;
        return race;
    }
};

// Measures every vertex of the sheet against its rest position after repeated hits on one spot, so
// both the radius of a dent and the limit on its depth are covered.
TEST_F(VehicleDamageTest, ADentMovesOnlyTheVerticesInReachAndNoFartherThanTheLimit) {
    eng::Entity& panel = eng::Entity::Create("Panel");
    auto mesh = std::make_unique<eng::Mesh>("Sheet");
    mesh->SetVertices(Sheet());
    eng::Mesh shared = *mesh;
    auto& filter = panel.AddComponent<eng::MeshFilter>();
    filter.GetMesh() = shared;
    auto& damage = panel.AddComponent<VehicleDamage>();
    damage.meshes = {&filter};
    // The mesh list was filled after AddComponent, so the component has to be switched on afresh
    // to see it. Without this there would be no rest shape to measure the limit from.
    damage.SetEnabled(false);
    damage.SetEnabled(true);  // takes the sheet as its rest shape
    // This has to be a copy: the hits below change the filter's mesh in place.
    const std::vector<Vec3> rest = filter.GetMesh().Vertices();

    damage.OnImpact({{0.5f, 0, 0}, {0, 1, 0}, {}});
    EXPECT_EQ(filter.GetMesh().Vertices(), rest) << "an impact of 1 m/s does nothing";

    // One hit might stay under the limit by itself. Six at 60 m/s on the same spot show that the
    // limit holds for the sum of the dents.
    for (int hit = 0; hit < 6; ++hit)
        damage.OnImpact({{0.5f, 0, 0}, {0, -60, 0}, {}});
    const std::vector<Vec3>& now = filter.GetMesh().Vertices();
    int moved = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const float reach = Vec3::Distance(rest[i], {0.5f, 0, 0});
        const float shift = Vec3::Distance(now[i], rest[i]);
        // Reach is measured from the rest position, but earlier hits may have carried a vertex up
        // to maxDisplacement closer to the point. Only beyond radius plus displacement is it
        // certain that no hit touched it.
        if (reach > damage.damageRadius + damage.maxDisplacement) {
            EXPECT_EQ(now[i], rest[i]) << "vertex " << i << " is out of reach";
        }
        EXPECT_LE(shift, damage.maxDisplacement + 1e-4f) << "vertex " << i;
        moved += shift > 0 ? 1 : 0;
    }
    // Guards against passing with a sheet that hardly moved: the limits above would hold for no
    // dent at all.
    EXPECT_GT(moved, 100);
    EXPECT_LT(now[0].y, 1.0f);
    // The seam's two copies of each position moved as one.
    const size_t perHalf = rest.size() / 2;
    // Column 10 of the first half and column 0 of the second both lie at x = 0, so 10 * 21 + j and
    // 231 + j name the same point. If the copies moved apart, the sheet would tear along the seam.
    for (size_t j = 0; j <= 20; ++j)
        EXPECT_EQ(now[10 * 21 + j], now[perHalf + j]) << "seam point " << j;
    EXPECT_LT(now[perHalf + 10].y, -0.3f) << "the middle of the seam was dented";
}

// Whether a front wheel bends (above the bend threshold) or comes off (from the removal
// threshold) goes by the hit across the car, by the option and the class, whichever way the car
// faces.
TEST_F(VehicleDamageTest, WheelDamageByOptionClassAndTheHitAcrossTheCar) {
    struct Case {
        const char* option;  // nullptr: missing
        bool derby;
        float across;  // |Vh.x|, the half dent across the car
        bool bent, off;
    };
    // Neighbouring rows close in on each threshold. With option "1" outside a derby, 0.29 leaves
    // the wheel on and 0.30 takes it off, so removal begins above 0.29 and no later than 0.30. In
    // a derby the same step is found at option "2", while option "1" still holds at 0.30 and gives
    // way by 0.36.
    const Case cases[] = {
        {nullptr, false, 0.24f, false, false}, {nullptr, false, 0.26f, true, false},
        {"0", false, 0.30f, true, false},      {"0", false, 0.36f, true, true},
        {"1", false, 0.24f, true, false},      {"1", false, 0.29f, true, false},
        {"1", false, 0.30f, true, true},       {"2", false, 0.26f, true, false},
        {"2", false, 0.29f, true, true},       {"2", false, 0.30f, true, true},
        {nullptr, true, 0.26f, true, false},   {nullptr, true, 0.30f, true, false},
        {nullptr, true, 0.36f, true, true},    {"1", true, 0.24f, true, false},
        {"1", true, 0.30f, true, false},       {"1", true, 0.36f, true, true},
        {"2", true, 0.24f, true, false},       {"2", true, 0.29f, true, false},
        {"2", true, 0.30f, true, true},
    };
    for (const Case& c : cases) {
        for (const float yaw : {0.0f, 90.0f}) {
            SCOPED_TRACE(fmt::format("WheelDamage {}, {}, |Vh.x| {}, facing {}",
                                     c.option ? c.option : "missing",
                                     c.derby ? "derby" : "superstock", c.across, yaw));
            // Each case needs a fresh world and log, because a removal message left by an earlier
            // case would satisfy LogContains. SetUp then rebuilds the ground and the two templates
            // the fixture points to.
            eng::testing::ResetEngineForTest(DataDir());
            SetUp();
            eng::PlayerPrefs::DeleteAll();  // the last case's option is on disk
            if (c.option != nullptr) eng::PlayerPrefs::SetInt("WheelDamage", std::atoi(c.option));
            Race(c.derby);
            VehicleDamage& damage = MakeDamage(yaw);
            VehicleWheel& wheel = Wheel(damage, "WheelLF");
            const Vec3 rest = wheel.GetTransform().LocalPosition();
            // From the left, just inside the wheel, so that a bent wheel stays within reach.
            damage.OnImpact({rest + Vec3{0.2f, 0, 0}, {c.across * 100, 0, 0}, {}});
            EXPECT_EQ(wheel.GetTransform().LocalPosition() != rest, c.bent);
            // A wheel that has come off is seen as a disabled component; the object itself is
            // still there to be asked.
            EXPECT_EQ(!wheel.IsEnabled(), c.off);
            EXPECT_EQ(LogContains(VehicleDamage::kWheelRemoved), c.off);
            EXPECT_TRUE(Wheel(damage, "WheelLB").IsEnabled()) << "a rear wheel never comes off";
        }
    }
}

// The same hit is made in a race and in a replay. The wheel comes off in both, but a loose wheel
// is handed to the recorder only in the race.
TEST_F(VehicleDamageTest, AThrownWheelRollsAwayAndGoesIntoTheReplayButNotInOne) {
    eng::Entity::Create("Prefabs").AddComponent<OmbrelGamesPrefabManager>().wheelPrefab =
        content::LooseWheelTemplate();
    for (const auto state : {Vrek::RaceState::Racing, Vrek::RaceState::Replay}) {
        SCOPED_TRACE(state == Vrek::RaceState::Replay ? "replay" : "race");
        Vrek::RaceManager& race = Race(false);
        auto& recorder = race.GetEntity().AddComponent<Vrek::testing::FakeRecorder>();
        VehicleDamage& damage = MakeDamage();
        race._raceState = state;  // after the race's own start
        // The car's own speed gives the thrown wheel something to be compared with: 10 m/s forward
        // here, more than 14 expected of the loose body.
        damage.GetComponent<eng::Rigidbody>()->SetVelocity({0, 0, 10});
        VehicleWheel& wheel = Wheel(damage, "WheelLF");
        // 40 m/s gives a half dent of 0.40, above the removal threshold of every option in the
        // table of the test before.
        damage.OnImpact({wheel.GetTransform().LocalPosition() + Vec3{0.2f, 0, 0}, {40, 0, 0}, {}});
        EXPECT_FALSE(wheel.IsEnabled());
        EXPECT_FALSE(wheel.visual->GetEntity().ActiveSelf()) << "its tyre went with it";
        const bool replay = state == Vrek::RaceState::Replay;
        // Has to stop the test on failure, since the first element is read just below.
        ASSERT_EQ(recorder.brokenWheels.size(), replay ? 0u : 1u);
        if (!replay) {
            const auto* body = recorder.brokenWheels[0]->GetComponent<eng::Rigidbody>();
            EXPECT_GT(body->Velocity().z, 14) << "thrown faster than the car";
        }
        // The second round makes its own race and car, so the first pair is destroyed and a frame
        // is run before it begins.
        eng::Destroy(race.GetEntity());
        eng::Destroy(damage.GetEntity());
        RunFrames(1);
    }
}

TEST_F(VehicleDamageTest, WithoutARaceOrALooseWheelTheWheelStillComesOff) {
    VehicleDamage& damage = MakeDamage();
    VehicleWheel& wheel = Wheel(damage, "WheelRF");
    // The right wheel is the mirror of the left: the point lies 0.2 m inside it towards negative
    // x, and the hit comes from the right, so both signs turn round.
    damage.OnImpact({wheel.GetTransform().LocalPosition() - Vec3{0.2f, 0, 0}, {-40, 0, 0}, {}});
    EXPECT_FALSE(wheel.IsEnabled());
    EXPECT_TRUE(LogContains(VehicleDamage::kWheelRemoved));
}

// Dents the shell and knocks a wheel off, then repairs by key. The wheel returns within the first
// frame, while the shell takes longer and ends within a tolerance instead of exactly.
TEST_F(VehicleDamageTest, ARepairBringsBackEveryVertexAndWheel) {
    VehicleDamage& damage = MakeDamage();
    auto& shell =
        *damage.GetTransform().Find("Body/Shell")->GetEntity().GetComponent<eng::MeshFilter>();
    const std::vector<Vec3> rest = shell.GetMesh().Vertices();
    VehicleWheel& wheel = Wheel(damage, "WheelLF");
    const Vec3 wheelRest = wheel.GetTransform().LocalPosition();
    const eng::Quat turnRest = wheel.GetTransform().LocalRotation();
    for (int i = 0; i < 4; ++i)
        damage.OnImpact({{-0.9f, 0.6f, 1.2f}, {35, 0, -10}, {}});
    damage.OnImpact({wheelRest + Vec3{0.2f, 0, 0}, {40, 0, 0}, {}});
    // These two make sure there is something to repair; otherwise the checks after it would pass
    // on an undamaged car.
    ASSERT_FALSE(wheel.IsEnabled());
    ASSERT_NE(shell.GetMesh().Vertices(), rest);

    eng::Input::FeedKey(eng::Key::R, true);  // the player's repair key
    RunFrames(1);
    EXPECT_TRUE(damage.m_repairing);
    EXPECT_TRUE(wheel.IsEnabled()) << "the wheels go back on first";
    ASSERT_TRUE(RunUntil([&] { return !damage.m_repairing; }, 60 * 20));
    const std::vector<Vec3>& now = shell.GetMesh().Vertices();
    for (size_t i = 0; i < rest.size(); ++i)
        EXPECT_LE(Vec3::Distance(now[i], rest[i]), VehicleDamage::kRepairTolerance);
    // The wheel's place and turn are compared exactly, unlike the vertices, which may stop
    // anywhere within kRepairTolerance.
    EXPECT_EQ(wheel.GetTransform().LocalPosition(), wheelRest);
    EXPECT_EQ(wheel.GetTransform().LocalRotation(), turnRest);
    EXPECT_TRUE(wheel.visual->GetEntity().ActiveSelf());

    // The dent is at the right rear, while the earlier ones were at the left front. As all normals
    // are compared, any that the repair left out of date far from this dent would show up.
    damage.OnImpact({{0.9f, 0.6f, -1}, {-30, 0, 5}, {}});  // a dent on the repaired shell
    eng::Mesh afresh = shell.GetMesh();
    afresh.RecalculateNormals();
    for (size_t i = 0; i < rest.size(); ++i) {
        EXPECT_LT(Vec3::Distance(shell.GetMesh().Normals()[i], afresh.Normals()[i]), 1e-4f)
            << "vertex " << i;
    }
}

// The key reaches the whole game, so the component has to tell the player's car from an AI one by
// itself.
TEST_F(VehicleDamageTest, AnAiCarIsNotRepairedByTheKey) {
    VehicleDamage& damage = MakeDamage(0, true);
    eng::Input::FeedKey(eng::Key::R, true);
    RunFrames(2);
    EXPECT_FALSE(damage.m_repairing);
}

TEST_F(VehicleDamageTest, EachCarDentsItsOwnShellAndSwitchedOffIsWhole) {
    VehicleDamage& dented = MakeDamage();
    VehicleDamage& other = MakeDamage(180);
    const auto shellOf = [](const VehicleDamage& d) -> eng::MeshFilter& {
        return *d.GetTransform().Find("Body/Shell")->GetEntity().GetComponent<eng::MeshFilter>();
    };
    // One copy serves three comparisons: with the other car, with the template's shared mesh, and
    // with this car once it is switched off.
    const std::vector<Vec3> rest = shellOf(dented).GetMesh().Vertices();
    dented.OnImpact({{0, 0.6f, 2}, {0, 0, -30}, {}});
    dented.OnImpact({{0.8f, 0.5f, 1}, {-25, 0, -10}, {}});
    EXPECT_NE(shellOf(dented).GetMesh().Vertices(), rest);
    // The normals a dent works out again are those of the whole mesh worked out afresh.
    eng::Mesh afresh = shellOf(dented).GetMesh();
    afresh.RecalculateNormals();
    const auto& normals = shellOf(dented).GetMesh().Normals();
    ASSERT_EQ(normals.size(), afresh.Normals().size());
    for (size_t i = 0; i < normals.size(); ++i)
        EXPECT_LT(Vec3::Distance(normals[i], afresh.Normals()[i]), 1e-4f) << "vertex " << i;
    EXPECT_EQ(shellOf(other).GetMesh().Vertices(), rest);
    EXPECT_EQ(shellOf(dented).SharedMesh()->Vertices(), rest) << "the template's mesh is untouched";
    VehicleWheel& wheel = Wheel(dented, "WheelLF");
    dented.OnImpact({wheel.GetTransform().LocalPosition() + Vec3{0.2f, 0, 0}, {40, 0, 0}, {}});
    // Switching off restores vertices and wheels within the call, as no frame is run before the
    // checks.
    dented.SetEnabled(false);
    EXPECT_EQ(shellOf(dented).GetMesh().Vertices(), rest);
    EXPECT_TRUE(wheel.IsEnabled());
}

// The cars carry no collision mesh (a moving body's mesh is a convex hull, which holds no dent);
// a body that does has it dented on a copy, and keeps its centre of mass.
TEST_F(VehicleDamageTest, ACollisionMeshIsDentedOnACopyAndTheBodyKeepsItsCentre) {
    eng::Entity& body = eng::Entity::Create("Crate");
    body.GetTransform().SetPosition({20, 2, 0});
    auto& rigid = body.AddComponent<eng::Rigidbody>();
    auto hull = std::make_shared<eng::CollisionMesh>();
    hull->vertices = Sheet();
    // A second sheet 1 m above the first gives the hull a height, making a box of 2 x 1 x 2 m.
    for (const Vec3 v : Sheet())
        hull->vertices.push_back(v + Vec3{0, 1, 0});
    const std::shared_ptr<const eng::CollisionMesh> original = hull;
    auto& collider = body.AddComponent<eng::MeshCollider>();
    collider.SetConvex(true);
    collider.SetMesh(hull);
    auto& damage = body.AddComponent<VehicleDamage>();
    damage.colliders = {&collider};
    damage.SetEnabled(false);
    damage.SetEnabled(true);
    RunFrames(1);
    const Vec3 centre = rigid.CentreOfMass();
    // The crate stands at (20, 2, 0), yet the point is given as (0.5, 1, 0): that is on its upper
    // sheet in its own axes.
    damage.OnImpact({{0.5f, 1, 0}, {0, -60, 0}, {}});
    ASSERT_NE(collider.SharedMesh(), original);
    EXPECT_NE(collider.SharedMesh()->vertices, original->vertices);
    EXPECT_EQ(original->vertices, hull->vertices) << "the shared mesh is not edited";
    EXPECT_EQ(rigid.CentreOfMass(), centre);
    damage.SetEnabled(false);
    // Compares the vertices, not the pointers, so the test does not demand that the very same mesh
    // object is put back.
    EXPECT_EQ(collider.SharedMesh()->vertices, original->vertices);
}

}  // namespace
}  // namespace Dravo
