/*
 * Drives entity lifetime, handles, scene loads, template copies, finds and transform poses through
 * the engine's public calls, and checks what can be seen from outside. Effects that wait for the
 * frame, such as a destroy, need RunFrames between the call and the check. A reference to an
 * entity dangles once that entity dies, so what is checked after a death goes through a Handle
 * taken beforehand. Manager::instance is static and shared by the tests, so a live Manager left in
 * it would make the next one destroy itself.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// A manager in the usual style: the first copy becomes the shared instance, later ones leave.
class Manager : public Component {
public:
    static Handle<Manager> instance;
    // A handle whose target died reads false, so a dead manager does not block a new one. The
    // return is needed because Destroy is deferred: without it the dying copy would go on and put
    // itself in instance.
    void Awake() override {
        if (instance) {
            Destroy(GetEntity());
            return;
        }
        instance = this;
    }
};
Handle<Manager> Manager::instance;

// Holds one reference of each shape a deep copy must sort out: an entity, a transform, the
// component itself and something outside the copied tree, next to a plain value that is just
// copied.
class Linker : public Component {
public:
    Handle<Entity> inside;
    Handle<Transform> insideTransform;
    Handle<Linker> self;
    Handle<Entity> outside;
    // Can mix inside and outside targets, so the copy has to decide for each element and not for
    // the list as a whole.
    std::vector<Handle<Entity>> list;
    int value = 0;
};

using ObjectsTest = testing::EngineTest;

TEST_F(ObjectsTest, DestroyIsDeferredAndHandlesReadEmptyAfterwards) {
    Entity& e = Entity::Create("Manager");
    e.AddComponent<Manager>();
    Entity& child = Entity::Create("Child", e.GetTransform());
    Handle<Entity> eh = &e;
    Handle<Entity> ch = &child;
    // Awake has run by the time AddComponent returns, with no frame in between. Were instance
    // empty here, the check for an empty handle at the end would prove nothing.
    ASSERT_TRUE(Manager::instance);

    Destroy(e);
    EXPECT_TRUE(eh) << "destroy waits for the end of the frame";
    EXPECT_EQ(Entity::Find("Manager"), nullptr) << "finds skip it from the call on";
    Destroy(e);  // twice is harmless
    RunFrames(1);
    EXPECT_FALSE(eh);
    EXPECT_FALSE(ch) << "children die with their parent";
    EXPECT_FALSE(Manager::instance) << "a static instance handle reads empty";
    EXPECT_EQ(Manager::instance.Get(), nullptr);
}

TEST_F(ObjectsTest, SecondManagerDestroysItselfAndTheFirstStays) {
    Entity& first = Entity::Create("A");
    first.AddComponent<Manager>();
    Entity& second = Entity::Create("B");
    second.AddComponent<Manager>();
    // Awake has already asked for this entity's destruction, but it lives until the frame ends, so
    // taking its address is still valid.
    Handle<Entity> b = &second;
    RunFrames(1);
    EXPECT_FALSE(b);
    EXPECT_EQ(Manager::instance.Get(), first.GetComponent<Manager>());
}

TEST_F(ObjectsTest, DelayedDestroyFollowsScaledTime) {
    Handle<Entity> e = &Entity::Create("Temp");
    Destroy(*e, 0.5f);
    // 20 steps of 0.02 make 0.4 s, short of the 0.5 s delay; the next 6 bring it to 0.52 s.
    // Neither check sits on the limit, so float rounding cannot tip it.
    RunFrames(20, 0.02f);
    EXPECT_TRUE(e);
    RunFrames(6, 0.02f);
    EXPECT_FALSE(e);
}

TEST_F(ObjectsTest, KeptEntitiesSurviveLoadsWhileOthersAreDestroyed) {
    SceneManager::Register("One", 0, [](Scene&) { Entity::Create("Level1Thing"); });
    SceneManager::Register("Two", 1, [](Scene&) { Entity::Create("Level2Thing"); });
    SceneManager::LoadScene("One");
    RunFrames(1);
    Handle<Entity> levelThing = Entity::Find("Level1Thing");
    Entity& carrier = Entity::Create("QuickRace");
    // Cargo is never marked as kept itself; it survives because its root is.
    Entity& cargo = Entity::Create("Cargo", carrier.GetTransform());
    Entity& parent = Entity::Create("Parent");
    Entity& keptChild = Entity::Create("KeptChild", parent.GetTransform());
    KeepAcrossLoads(carrier);
    KeepAcrossLoads(keptChild);  // detached to a root first
    // Taken before the load, since the reference to parent dangles afterwards. KeptChild has left
    // Parent by now, so Parent's death does not take it along.
    Handle<Entity> carrierH = &carrier, cargoH = &cargo, keptChildH = &keptChild, parentH = &parent;

    SceneManager::LoadScene("Two");
    RunFrames(1);
    EXPECT_FALSE(levelThing);
    EXPECT_FALSE(parentH);
    EXPECT_TRUE(carrierH);
    EXPECT_TRUE(cargoH);
    // An assert, because the next line goes through the handle.
    ASSERT_TRUE(keptChildH);
    EXPECT_EQ(keptChildH->GetTransform().Parent(), nullptr);
    EXPECT_NE(Entity::Find("QuickRace"), nullptr) << "kept entities are found";
    EXPECT_NE(Entity::Find("Level2Thing"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
}

TEST_F(ObjectsTest, DeepCopyPointsInsideReferencesAtTheCopyAndLeavesOutsideOnes) {
    Entity& outside = Entity::Create("World");
    Entity& root = Assets::CreateTemplate("Cars/Test");
    Entity& wheel = Entity::Create("Wheel", root.GetTransform());
    wheel.GetTransform().SetLocalPosition({1, 0, 2});
    auto& link = root.AddComponent<Linker>();
    link.inside = &wheel;
    link.insideTransform = &wheel.GetTransform();
    link.self = &link;
    link.outside = &outside;
    // One element of each kind: in the copy the first must become the copied wheel while the
    // second stays World.
    link.list = {&wheel, &outside};
    link.value = 42;

    Entity& copy = Instantiate(root, Vec3{10, 0, 0}, Quat::Identity());
    // The template's name is the last part of its path, so "Cars/Test" gives "Test", and a copy
    // adds "(Clone)". Children keep their names unchanged.
    EXPECT_EQ(copy.Name(), "Test(Clone)");
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    Entity& copiedWheel = copy.GetTransform().GetChild(0).GetEntity();
    EXPECT_EQ(copiedWheel.Name(), "Wheel");
    const Linker* copied = copy.GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 42);
    EXPECT_EQ(copied->inside.Get(), &copiedWheel);
    EXPECT_EQ(copied->insideTransform.Get(), &copiedWheel.GetTransform());
    EXPECT_EQ(copied->self.Get(), copied);
    EXPECT_EQ(copied->outside.Get(), &outside);
    EXPECT_EQ(copied->list[0].Get(), &copiedWheel);
    EXPECT_EQ(copied->list[1].Get(), &outside);
    EXPECT_EQ(link.inside.Get(), &wheel) << "the original is untouched";
    // The root went to x = 10 and the wheel's local x of 1 was copied as it stood; with no
    // rotation that makes 11.
    EXPECT_FLOAT_EQ(copiedWheel.GetTransform().Position().x, 11.0f);

    // A copy of the copy (a live entity) follows the same rules.
    Entity& again = Instantiate(copy);
    // The copy's inside handle points at the copy's own wheel, which is now part of the source
    // tree, so it must move on once more to the newest wheel.
    EXPECT_EQ(again.GetComponent<Linker>()->inside.Get(),
              &again.GetTransform().GetChild(0).GetEntity());
}

TEST_F(ObjectsTest, TemplatesNeverWakeAndCopiesWakeInsideTheCall) {
    Entity& tmpl = Assets::CreateTemplate("Things/Managed");
    // Empties the shared handle, so that the next check depends on this AddComponent alone and the
    // later copy can claim instance instead of destroying itself.
    Manager::instance.Reset();
    tmpl.AddComponent<Manager>();
    EXPECT_FALSE(Manager::instance) << "a template's components do not wake";
    EXPECT_EQ(Entity::FindObjectOfType<Manager>(), nullptr) << "finds skip templates";
    const Handle<Entity> loaded = Assets::LoadTemplate("Things/Managed");
    ASSERT_TRUE(loaded);
    Entity& copy = Instantiate(*loaded);
    // No frame has run since Instantiate, so the copy's Awake must have happened inside the call.
    EXPECT_EQ(Manager::instance.Get(), copy.GetComponent<Manager>());
    // An unknown path gives an empty handle and an error naming the path, so callers have to test
    // the result before using it.
    EXPECT_FALSE(Assets::LoadTemplate("Things/Missing"));
    EXPECT_TRUE(LogContains(LogLevel::Error, "Things/Missing"));
}

TEST_F(ObjectsTest, FindsUseActiveEntitiesInCreationOrder) {
    Entity& a = Entity::Create("Car");
    Entity& b = Entity::Create("Car");
    a.SetTag("Opponent");
    b.SetTag("Opponent");
    EXPECT_EQ(Entity::Find("Car"), &a);
    a.SetActive(false);
    EXPECT_EQ(Entity::Find("Car"), &b);
    EXPECT_EQ(Entity::FindAllWithTag("Opponent"), std::vector<Entity*>{&b});
    a.SetActive(true);
    b.SetName("Other");
    // Switched back on, a returns to its place ahead of b: the order is that of creation, not of
    // activation. The rename leaves b's tag alone.
    EXPECT_EQ(Entity::FindAllWithTag("Opponent"), (std::vector<Entity*>{&a, &b}));
    EXPECT_EQ(Entity::Find("Other"), &b);
    a.AddComponent<Linker>();
    b.AddComponent<Manager>();
    EXPECT_EQ(Entity::FindObjectOfType<Linker>(), a.GetComponent<Linker>());
    // Two entities with a transform each, plus one Linker and one Manager, make 4.
    EXPECT_EQ(Entity::FindObjectsOfType<Component>().size(), 4u)
        << "base-type finds see every component, transforms included";
}

// Never added itself; finds for it are answered by the two derived kinds.
class Vehicle : public Component {};
class Truck final : public Vehicle {};
class Bus final : public Vehicle {};

// A find remembers which kinds of component answer it; a kind that appears later, or comes back
// after its last one died, still answers.
TEST_F(ObjectsTest, BaseTypeFindsSeeKindsThatAppearAfterTheFirstFind) {
    Entity& depot = Entity::Create("Depot");
    Truck& truck = depot.AddComponent<Truck>();
    // Asked while no Bus has been added yet, so whatever this find remembers can hold Truck alone.
    // The finds below must get past that.
    EXPECT_EQ(Entity::FindObjectsOfType<Vehicle>(), std::vector<Vehicle*>{&truck});
    Bus& bus = Entity::Create("Stop").AddComponent<Bus>();
    EXPECT_EQ(Entity::FindObjectsOfType<Vehicle>(), (std::vector<Vehicle*>{&truck, &bus}));
    Destroy(bus.GetEntity());
    // Completes the destroy, which leaves no Bus alive when the finds look again.
    RunFrames(1);
    Entity::Create("Office").AddComponent<Linker>();  // a new kind: the finds look again
    EXPECT_EQ(Entity::FindObjectsOfType<Vehicle>(), std::vector<Vehicle*>{&truck});
    Bus& next = Entity::Create("Stop").AddComponent<Bus>();
    EXPECT_EQ(Entity::FindObjectOfType<Bus>(), &next);
    EXPECT_EQ(Entity::FindObjectsOfType<Vehicle>(), (std::vector<Vehicle*>{&truck, &next}));
}

TEST_F(ObjectsTest, ReparentingKeepsOrResetsTheWorldPose) {
    Entity& parent = Entity::Create("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    Entity& child = Entity::Create("C");
    child.GetTransform().SetPosition({10, 0, 5});
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    const Vec3 kept = child.GetTransform().Position();
    EXPECT_NEAR(kept.x, 10, 1e-4);
    EXPECT_NEAR(kept.z, 5, 1e-4);
    // The world offset from the parent is (0, 0, 5). A yaw of 90 turns local +z to world +x and
    // local +x to world -z, so world +z is local -x and the offset reads (-5, 0, 0).
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, -5, 1e-4) << "forward of a yawed parent";
    Entity& other = Entity::Create("O");
    other.GetTransform().SetLocalPosition({0, 0, 1});
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    // With false the local pose stays and the world pose follows: local (0, 0, 1) is turned to
    // world (1, 0, 0), and 10 + 1 = 11.
    EXPECT_NEAR(other.GetTransform().Position().x, 11, 1e-4);
    EXPECT_EQ(other.GetTransform().SiblingIndex(), 1);
    other.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0).Name(), "O");
    EXPECT_EQ(parent.GetTransform().Find("C"), &child.GetTransform());
    // Would close a loop in the hierarchy, which the transform answers with an error in the log.
    parent.GetTransform().SetParent(&child.GetTransform());
    EXPECT_TRUE(LogContains(LogLevel::Error, "own child"));
}

// A pose read from a root and put back is the same to the bit, though setting a rotation
// normalizes it again and can move its last bit.
TEST_F(ObjectsTest, ARestoredPoseIsTheOneReadToTheBit) {
    Transform& t = Entity::Create("Car").GetTransform();
    // Counts the rotations that change when set again from their own reading. It has to end above
    // zero, or the loop never met the case in which a restore differs from a set.
    int renormalized = 0;
    for (int i = 0; i < 400; ++i) {
        const float f = static_cast<float>(i);
        t.SetRotation(Quat::Euler(f * 0.37f, f * 1.3f, f * 0.71f));
        const Quat read = t.Rotation();
        const Vec3 at{f * 0.1f, 1, -f};
        t.SetRotation(read);
        const Quat set = t.Rotation();
        renormalized += set.x != read.x || set.y != read.y || set.z != read.z || set.w != read.w;
        // Read after the last set, so the restore alone can account for a change.
        const uint64_t before = t.Version();
        t.RestorePositionAndRotation(at, read);
        EXPECT_NE(t.Version(), before) << "a restore is a move";
        const Quat back = t.Rotation();
        // Compared exactly, without a tolerance, as a last-bit difference is the very thing looked
        // for. The assert ends the test at the first mismatch.
        ASSERT_TRUE(back.x == read.x && back.y == read.y && back.z == read.z && back.w == read.w);
        ASSERT_EQ(t.Position(), at);
    }
    EXPECT_GT(renormalized, 0) << "some rotation that a set moves";
}

// Moves that change a watched transform's world pose count, whatever the depth; others do not.
TEST_F(ObjectsTest, WatchedMovesCountMovesOfWatchedTransformsAndTheirParents) {
    Entity& car = Entity::Create("Car");
    Entity& body = Entity::Create("Body", car.GetTransform());
    Entity& wheel = Entity::Create("Wheel", car.GetTransform());
    Entity& elsewhere = Entity::Create("Elsewhere");
    body.GetTransform().Watch();
    const auto moves = [] { return Transform::WatchedMovesSoFar(); };

    // The count is a running total for all transforms, so the checks compare with its value at
    // this point and not with fixed numbers.
    const uint64_t before = moves();
    wheel.GetTransform().SetLocalPosition({1, 0, 0});
    elsewhere.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(moves(), before) << "a sibling and an unrelated transform";
    body.GetTransform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(moves(), before + 1);
    // Turns the unwatched wheel as well, yet the count goes up by one.
    car.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    EXPECT_EQ(moves(), before + 2) << "a parent moves the watched child";

    // Body keeps its local (0, 1, 0), so its world position goes from (0, 1, 0) under car to (5,
    // 1, 0) under elsewhere. That is a change of world pose and counts as a move.
    body.GetTransform().SetParent(&elsewhere.GetTransform(), false);
    EXPECT_EQ(moves(), before + 3);
    elsewhere.GetTransform().SetPosition({6, 0, 0});
    EXPECT_EQ(moves(), before + 4) << "the watch went along to the new parent";
    wheel.GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(moves(), before + 4);
}

}  // namespace
}  // namespace eng
