// Structural changes (components added and removed; entities created, destroyed, reparented,
// (de)activated, copied and kept; scenes registered and loaded) made from inside every callback
// and during a scene unload. Each row says what is changed, from where, and what the engine must
// do; every run also checks that nothing freed is still indexed, listed or reachable by a handle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/engine_test.h"
#include "recorder.h"

namespace eng {
namespace {

using testing::Recorder;

// Where a change is made from. Unload: an OnDestroy while the scene is replaced by a load.
// Builder: the builder of the scene being loaded, while it runs.
enum class From {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    OnDisable,
    OnDestroy,
    Routine,
    Collision,
    Trigger,
    Unload,
    Builder,
};

// The exhaustive test walks this list, so a new enumerator is exercised only once it is added here
// as well.
constexpr From kEveryPlace[] = {
    From::Awake,      From::OnEnable,  From::Start,     From::FixedUpdate, From::Update,
    From::LateUpdate, From::OnDisable, From::OnDestroy, From::Routine,     From::Collision,
    From::Trigger,    From::Unload,    From::Builder,
};

const char* PlaceName(From from) {
    // Indexed by the enumerator's value, so the names must stay in the order of From: Routine is 8
    // and finds "a routine".
    constexpr const char* kNames[] = {
        "Awake",          "OnEnable",  "Start",     "FixedUpdate", "Update",
        "LateUpdate",     "OnDisable", "OnDestroy", "a routine",   "OnCollisionEnter",
        "OnTriggerEnter", "an unload", "a builder",
    };
    return kNames[static_cast<int>(from)];
}

// What a change works on: "Self" carries the Actor that makes the change (and a Recorder "self"),
// with "Child" under it; "Bystander" is another root; "Kept" is kept across loads. Every entity
// has a Recorder labelled after it, so the journal shows what each one went through.
struct Stage {
    From from = From::Update;
    std::function<void()> change;
    // Limits a run to one change, even though callbacks such as Update come back every frame.
    bool fired = false;
    bool unloading = false;  // "New" was asked for: "Old" goes at the next boundary
    // Handles rather than pointers, because the changes free these entities: a handle then reads
    // as empty, which is what the checks look for.
    Handle<Entity> self;
    Handle<Entity> child;
    Handle<Entity> bystander;
    Handle<Entity> kept;
    Handle<Entity> made;      // what the change created
    Handle<Component> added;  // what the change added
};

// One stage shared by the scene builders, the Actor's callbacks, the changes and the checks.
// Play() resets it before each run.
Stage& TheStage() {
    static Stage stage;
    return stage;
}

class Actor : public Component {
public:
    void Awake() override { Fire(From::Awake); }
    void OnEnable() override { Fire(From::OnEnable); }
    void Start() override {
        Fire(From::Start);
        // The routine is only started here; it waits a frame before firing, so the change is made
        // from a resumed routine and not from within Start.
        if (TheStage().from == From::Routine) StartRoutine(Run());
    }
    void FixedUpdate() override { Fire(From::FixedUpdate); }
    void Update() override { Fire(From::Update); }
    void LateUpdate() override { Fire(From::LateUpdate); }
    void OnDisable() override { Fire(From::OnDisable); }
    // The same callback serves two places. `unloading` tells a destruction asked for directly from
    // one caused by the scene being replaced.
    void OnDestroy() override { Fire(TheStage().unloading ? From::Unload : From::OnDestroy); }
    void OnCollisionEnter(const Collision&) override { Fire(From::Collision); }
    void OnTriggerEnter(Collider&) override { Fire(From::Trigger); }

    // Every callback reports its place here, and only the first report that matches the stage
    // makes the change.
    static void Fire(From from) {
        Stage& s = TheStage();
        if (s.from != from || s.fired) return;
        // Set before the change runs, since the change can lead back here. Copying the entity from
        // Awake, for instance, makes a second Actor whose own Awake fires too, and with the flag
        // set late it could copy again without end.
        s.fired = true;
        s.change();
    }

private:
    Routine Run() {
        co_await NextFrame{};
        Fire(From::Routine);
    }
};

// The name is for Entity::Find and the label starts the journal lines, as in "self:Awake". A
// copied entity gets a new name but keeps the label, so its lines are counted with the original's.
Entity& Labelled(const std::string& name, const std::string& label) {
    Entity& e = Entity::Create(name);
    e.AddComponent<Recorder>(label);
    return e;
}

void BuildStage(From from) {
    Stage& s = TheStage();
    Entity& self = Labelled("Self", "self");
    if (from == From::Collision || from == From::Trigger) {
        // A free body inside a box: they touch at the first physics step.
        self.AddComponent<BoxCollider>();
        // Without gravity the body stays inside the box instead of falling.
        self.AddComponent<Rigidbody>().SetUseGravity(false);
        Entity& wall = Entity::Create("Wall");
        auto& box = wall.AddComponent<BoxCollider>();
        box.SetSize({3, 3, 3});
        // The same overlap is reported through OnTriggerEnter or OnCollisionEnter depending on
        // this flag, so one layout serves both places.
        box.SetTrigger(from == From::Trigger);
    }
    self.AddComponent<Actor>();
    Entity& child = Entity::Create("Child", self.GetTransform());
    child.AddComponent<Recorder>("child");
    // Setting the handles this late still serves a change made in Awake, because what a builder
    // creates wakes only after the build.
    s.self = &self;
    s.child = &child;
    s.bystander = &Labelled("Bystander", "by");
}

// --- the changes ---------------------------------------------------------------------------

void AddToSelf() {
    Stage& s = TheStage();
    s.added = &s.self->AddComponent<Recorder>("added");
}
// Destroy takes effect at the end of the frame, so the handle still finds the entity for the
// second step.
void DestroySelfThenAdd() {
    Destroy(*TheStage().self);
    AddToSelf();
}
// The Actor stays on the entity, so this tests the loss of one component while its entity and the
// caller live on.
void RemoveOwnRecorder() {
    if (auto* recorder = TheStage().self->GetComponent<Recorder>()) Destroy(*recorder);
}
// Names no parent or scene, leaving the engine to choose where the entity goes. During an unload
// that is the scene being torn down.
void CreateRoot() {
    TheStage().made = &Labelled("Made", "made");
}
void CreateChildOfSelf() {
    Stage& s = TheStage();
    Entity& made = Entity::Create("Made", s.self->GetTransform());
    made.AddComponent<Recorder>("made");
    s.made = &made;
}
// The parent belongs to the kept scene, so the new child has to join that scene and not the one
// that is playing.
void CreateChildOfKept() {
    Stage& s = TheStage();
    Entity& made = Entity::Create("Made", s.kept->GetTransform());
    made.AddComponent<Recorder>("made");
    s.made = &made;
}
void DestroySelf() {
    Destroy(*TheStage().self);
}
void DestroyBystander() {
    // Self needs no such check, as it carries the Actor making the change, but the other entities
    // may already have been freed.
    if (Entity* by = TheStage().bystander.Get()) Destroy(*by);
}
void ChildToRoot() {
    if (Entity* child = TheStage().child.Get()) child->GetTransform().SetParent(nullptr);
}
// By the time of the move the child is already condemned along with its parent's tree, so the move
// must not rescue it.
void DestroySelfThenChildToRoot() {
    DestroySelf();
    ChildToRoot();
}
// The opposite of moving a child out: a healthy root joins Self's tree and shares its fate if that
// tree is being destroyed.
void BystanderUnderSelf() {
    Stage& s = TheStage();
    if (Entity* by = s.bystander.Get()) by->GetTransform().SetParent(&s.self->GetTransform());
}
void DestroySelfThenBystanderUnderSelf() {
    DestroySelf();
    BystanderUnderSelf();
}
void DeactivateSelf() {
    TheStage().self->SetActive(false);
}
// From OnDisable this reverses a deactivation that is still under way; from most other places the
// entity is already active.
void ReactivateSelf() {
    TheStage().self->SetActive(true);
}
void DetachChildrenOfSelf() {
    TheStage().self->GetTransform().DetachChildren();
}
// The copy has an Actor too, but it shares the stage's `fired` flag and so does not repeat the
// change.
void CopySelf() {
    TheStage().made = &Instantiate(*TheStage().self);
}
void KeepSelf() {
    KeepAcrossLoads(*TheStage().self);
}
void RegisterScenes() {
    // Several scenes are added so that the registry grows while it is in use. The lambda captures
    // only a pointer, which stays valid because it points to a string literal.
    for (const char* name : {"Extra1", "Extra2", "Extra3", "Extra4"})
        SceneManager::Register(name, -1, [name](Scene&) { Entity::Create(name); });
}
// Loads "Next", then registers "Old" again: an index into the registry would now name another
// scene.
void LoadNextThenRegisterOldAgain() {
    SceneManager::LoadScene("Next");
    SceneManager::Register("Old", 0, [](Scene&) { Entity::Create("OldAgain"); });
}
void LoadNext() {
    SceneManager::LoadScene("Next");
}

struct Change {
    const char* what;
    // Takes no arguments: a change finds what it works on through TheStage().
    void (*make)();
};

// Carries no expected results. The exhaustive test pairs these 20 changes with all 13 places, 260
// runs, and checks only consistency.
const Change kEveryChange[] = {
    {"add a component to its entity", AddToSelf},
    {"destroy its entity, then add a component to it", DestroySelfThenAdd},
    {"destroy another component of its entity", RemoveOwnRecorder},
    {"create an entity", CreateRoot},
    {"create a child of its entity", CreateChildOfSelf},
    {"create a child of the kept entity", CreateChildOfKept},
    {"destroy its entity", DestroySelf},
    {"destroy the bystander", DestroyBystander},
    {"move its child to the root", ChildToRoot},
    {"destroy its entity, then move its child to the root", DestroySelfThenChildToRoot},
    {"move the bystander under its entity", BystanderUnderSelf},
    {"destroy its entity, then move the bystander under it", DestroySelfThenBystanderUnderSelf},
    {"deactivate its entity", DeactivateSelf},
    {"reactivate its entity", ReactivateSelf},
    {"detach its children", DetachChildrenOfSelf},
    {"copy its entity", CopySelf},
    {"keep its entity across loads", KeepSelf},
    {"register scenes", RegisterScenes},
    {"load a scene, then register another again", LoadNextThenRegisterOldAgain},
    {"load a scene", LoadNext},
};

// --- running a row ---------------------------------------------------------------------------

class StructuralChangesTest : public testing::EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // one fixed step a frame

    void Run(int frames) { RunFrames(frames, kStep); }

    // Builds the stage in scene "Old", brings about the callback the change is made from, and
    // runs a few frames past it.
    void Play(From from, void (*change)()) {
        Stage& s = TheStage();
        // Starts from a fresh stage, so that no handle or `fired` flag from the previous run can
        // satisfy a check.
        s = Stage{};
        s.from = from;
        s.change = change;
        // The journal is shared by all Recorders and outlives a run; the exact counts in the rows
        // hold only if it starts empty.
        Recorder::Journal().clear();
        SceneManager::Register("Old", 0, [from](Scene&) {
            // For Builder, "Old" stays empty and the stage is built in "New", whose builder is the
            // one that makes the change.
            if (from != From::Builder) BuildStage(from);
        });
        SceneManager::Register("New", 1, [from](Scene&) {
            if (from == From::Builder) {
                BuildStage(from);
                Actor::Fire(From::Builder);
            }
            // Created after the change, so finding it later proves that the builder ran to its
            // end.
            Entity::Create("NewThing");
        });
        SceneManager::Register("Next", 2, [](Scene&) { Entity::Create("NextThing"); });
        // Made before "Old" is loaded, so it has already come through one load when the change is
        // made.
        Entity& kept = Labelled("Kept", "kept");
        KeepAcrossLoads(kept);
        s.kept = &kept;

        SceneManager::LoadScene("Old");
        // Three frames bring up "Old" and reach every place from Awake to Trigger. The four places
        // handled below do not come about by themselves and need a push.
        Run(3);
        if (from == From::OnDisable && s.self) s.self->SetActive(false);
        if (from == From::OnDestroy && s.self) Destroy(*s.self);
        if (from == From::Unload || from == From::Builder) {
            SceneManager::LoadScene("New");
            // Setting this after the request is early enough: LoadScene only asks for the load,
            // and the old scene is torn down during the frames that follow.
            s.unloading = true;
        }
        // Gives deferred work time to finish: destruction at the end of the frame, a requested
        // load, and the start pass for anything new.
        Run(3);
        // Without this, a place whose callback never came would pass the consistency checks
        // without testing anything.
        ASSERT_TRUE(s.fired) << "the change was never made";
    }

    // Nothing freed may stay indexed, listed or linked; nothing destroyed outlives the frame.
    static void ExpectConsistent() {
        detail::EngineState& st = detail::State();
        std::set<const Entity*> live;
        std::set<const Component*> components;
        for (const Scene* scene : {st.playing.get(), st.kept.get()}) {
            for (Entity* e : scene->Entities()) {
                live.insert(e);
                EXPECT_FALSE(e->IsDestroyed()) << e->Name() << " outlived its destruction";
                EXPECT_EQ(&e->GetScene(), scene) << e->Name();
                for (const auto& c : e->Components())
                    components.insert(c.get());
            }
        }
        // Entries are only compared by address against the live set. They must not be read
        // through, since a stale one would point to freed memory.
        for (const detail::EntityIndex* index : {&st.byName, &st.byTag}) {
            for (const auto& [key, bucket] : *index) {
                for (const Entity* e : bucket)
                    EXPECT_TRUE(live.contains(e)) << "a freed entity is indexed under " << key;
            }
        }
        for (const auto* list : {&st.fixedList, &st.updateList, &st.lateList, &st.startQueue}) {
            for (const Component* c : *list)
                EXPECT_TRUE(components.contains(c)) << "a freed component is still listed";
        }
        for (const auto& [type, bucket] : st.byType) {
            for (const Component* c : bucket)
                EXPECT_TRUE(components.contains(c)) << "a freed component is indexed by type";
        }
        for (const Entity* e : live) {
            const Transform* parent = e->GetTransform().Parent();
            if (parent == nullptr) continue;
            EXPECT_TRUE(live.contains(&parent->GetEntity())) << e->Name() << "'s parent is freed";
            // A tree may not span two scenes, or unloading one of them would free only part of it.
            EXPECT_EQ(&parent->GetEntity().GetScene(), &e->GetScene()) << e->Name();
            // Checks the link from the parent's side: the child found at this entity's sibling
            // index must be the entity itself, told by its name.
            EXPECT_EQ(parent->GetChild(e->GetTransform().SiblingIndex()).GetEntity().Name(),
                      e->Name());
        }
        for (const Handle<Entity>& h : {TheStage().self, TheStage().child, TheStage().bystander,
                                        TheStage().kept, TheStage().made}) {
            const Entity* e = h.Get();
            // Empty is fine, as the change may have freed the entity; what may not happen is a
            // handle that still yields a pointer to something no longer live.
            EXPECT_TRUE(e == nullptr || live.contains(e)) << "a handle dangles";
        }
        for (const char* name : {"Self", "Child", "Bystander", "Kept", "Made", "Self(Clone)"}) {
            const Entity* e = Entity::Find(name);
            EXPECT_TRUE(e == nullptr || live.contains(e)) << "found freed " << name;
        }
    }
};

struct Row {
    const char* what;
    From from;
    // Appears only in the failure trace; `check` does the actual verifying, so the two have to be
    // changed together.
    const char* must;
    void (*change)();
    // Checks what the engine did; may run more frames through `run`.
    std::function<void(const std::function<void(int)>& run)> check;
};

Stage& S() {
    return TheStage();
}

// Runs the same change and check from each of `places`.
void Each(std::vector<Row>& rows, std::initializer_list<From> places, const char* what,
          const char* must, void (*change)(),
          std::function<void(const std::function<void(int)>&)> check) {
    // Each row gets its own copy of `check`, so a failure is reported for the one place it came
    // from.
    for (From from : places)
        rows.push_back({what, from, must, change, check});
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    using F = From;
    // Looks in two ways, since an entity could be freed and yet still be found by name, or the
    // other way round.
    auto gone = [](const Handle<Entity>& h, const char* name) {
        EXPECT_FALSE(h);
        EXPECT_EQ(Entity::Find(name), nullptr);
    };
    // Counts whole journal lines such as "child:OnDisable". The checks capture these helpers by
    // value because they run after Rows() has returned.
    auto count = [](const std::string& line) {
        const auto& j = Recorder::Journal();
        return static_cast<int>(std::count(j.begin(), j.end(), line));
    };

    // Components.
    Each(rows,
         {F::Awake, F::OnEnable, F::Start, F::FixedUpdate, F::Update, F::LateUpdate, F::Routine,
          F::Collision, F::Trigger},
         "add a component to its entity", "wakes inside the call, starts at the next start pass",
         AddToSelf, [count](auto&) {
             // Exactly one: the component wakes inside AddComponent and must not be woken again by
             // a later pass.
             EXPECT_EQ(count("added:Awake"), 1);
             EXPECT_EQ(count("added:Start"), 1);
             // Only a lower bound, because the number of frames left after the change depends on
             // the place it was made from.
             EXPECT_GE(count("added:Update"), 1);
         });
    Each(rows, {F::Builder}, "add a component to its entity",
         "wakes with the scene after the build, starts next frame", AddToSelf, [count](auto&) {
             EXPECT_EQ(count("added:Awake"), 1);
             EXPECT_EQ(count("added:Start"), 1);
         });
    Each(rows, {F::OnDisable}, "add a component to its entity",
         "the entity is inactive: the component wakes when it is activated again", AddToSelf,
         [count](auto& run) {
             EXPECT_EQ(count("added:Awake"), 0);
             // Play() left Self inactive. Activating it wakes the component at once, but Start
             // still needs the frame run below.
             S().self->SetActive(true);
             EXPECT_EQ(count("added:Awake"), 1);
             run(1);
             EXPECT_EQ(count("added:Start"), 1);
         });
    Each(rows, {F::OnDestroy, F::Unload}, "add a component to its entity",
         "dies with the entity, never woken", AddToSelf, [count, gone](auto&) {
             EXPECT_FALSE(S().added);
             EXPECT_EQ(count("added:Awake"), 0);
             gone(S().self, "Self");
         });
    Each(rows, {F::Update, F::Collision, F::Awake},
         "destroy its entity, then add a component to it", "dies with the entity, never woken",
         DestroySelfThenAdd, [count, gone](auto&) {
             EXPECT_FALSE(S().added);
             EXPECT_EQ(count("added:Awake"), 0);
             // OnDestroy is paired with Awake: a component that was never woken is freed without
             // it.
             EXPECT_EQ(count("added:OnDestroy"), 0);
             gone(S().self, "Self");
         });
    Each(rows, {F::Start, F::Update, F::Trigger}, "destroy another component of its entity",
         "OnDisable and OnDestroy at the end of the frame; the entity lives", RemoveOwnRecorder,
         [count](auto&) {
             // The removed Recorder writes these lines about itself, so they show that it was
             // still told of its own end.
             EXPECT_EQ(count("self:OnDisable"), 1);
             EXPECT_EQ(count("self:OnDestroy"), 1);
             // An ASSERT, because the next line goes through the handle and would crash if the
             // entity had wrongly been destroyed.
             ASSERT_TRUE(S().self);
             EXPECT_EQ(S().self->GetComponent<Recorder>(), nullptr);
         });

    // Creating entities.
    Each(rows, {F::Awake, F::Update, F::OnDisable, F::OnDestroy, F::Collision, F::Builder},
         "create an entity", "lives in the playing scene, wakes, starts and is found", CreateRoot,
         [count](auto&) {
             ASSERT_TRUE(S().made);
             EXPECT_EQ(Entity::Find("Made"), S().made.Get());
             EXPECT_EQ(&S().made->GetScene(), &SceneManager::ActiveScene());
             EXPECT_EQ(count("made:Start"), 1);
         });
    Each(rows, {F::Unload}, "create an entity",
         "destroyed with the scene going away (logged), never woken", CreateRoot,
         [count, gone](auto&) {
             gone(S().made, "Made");
             EXPECT_EQ(count("made:Awake"), 0);
             // The warning matters because the entity silently disappears with the old scene
             // otherwise.
             EXPECT_TRUE(Log::Contains(LogLevel::Warning, "created while scene 'Old' unloads"));
         });
    Each(rows, {F::Unload}, "create a child of the kept entity",
         "survives the load in the kept scene", CreateChildOfKept, [count](auto&) {
             ASSERT_TRUE(S().made);
             // The child takes its scene from its parent, so it outlives the unload during which
             // it was created.
             EXPECT_EQ(S().made->GetScene().GetKind(), Scene::Kind::Kept);
             EXPECT_EQ(count("made:Start"), 1);
         });
    Each(rows, {F::OnDestroy, F::Unload}, "create a child of its entity",
         "dies with the tree, never woken", CreateChildOfSelf, [count, gone](auto&) {
             gone(S().made, "Made");
             EXPECT_EQ(count("made:Awake"), 0);
         });
    Each(rows, {F::Update}, "copy its entity", "the copy wakes inside the call and lives", CopySelf,
         [count](auto&) {
             ASSERT_TRUE(S().made);
             // Two because the copy keeps the label "self": one Awake from the original and one
             // from the copy.
             EXPECT_EQ(count("self:Awake"), 2);
             EXPECT_NE(Entity::Find("Self(Clone)"), nullptr);
         });
    Each(rows, {F::Unload}, "copy its entity", "the copy goes with the scene, never woken",
         CopySelf, [count, gone](auto&) {
             gone(S().made, "Self(Clone)");
             // Still one, from the original: the copy was made in a scene already going away and
             // never woke.
             EXPECT_EQ(count("self:Awake"), 1);
         });

    // Destroying entities.
    Each(rows,
         {F::Awake, F::OnEnable, F::Start, F::FixedUpdate, F::Update, F::LateUpdate, F::OnDisable,
          F::Routine, F::Collision, F::Trigger, F::Builder},
         "destroy its entity", "it and its child are freed at the end of the frame", DestroySelf,
         [gone](auto&) {
             gone(S().self, "Self");
             gone(S().child, "Child");
         });
    // From OnDestroy the request arrives while the end-of-frame destruction is already running,
    // and that same pass has to pick it up.
    Each(rows, {F::OnDestroy, F::Collision}, "destroy the bystander",
         "freed at the same end of frame, after OnDisable and OnDestroy", DestroyBystander,
         [count, gone](auto&) {
             gone(S().bystander, "Bystander");
             EXPECT_EQ(count("by:OnDestroy"), 1);
         });

    // Reparenting.
    Each(rows, {F::Update, F::Trigger}, "move its child to the root",
         "the child leaves the tree and lives on", ChildToRoot, [](auto&) {
             ASSERT_TRUE(S().child);
             EXPECT_EQ(S().child->GetTransform().Parent(), nullptr);
         });
    Each(rows, {F::OnDestroy, F::Unload}, "move its child to the root",
         "refused (logged): the child dies with its tree, with OnDestroy", ChildToRoot,
         [count, gone](auto&) {
             gone(S().child, "Child");
             EXPECT_EQ(count("child:OnDestroy"), 1);
             EXPECT_TRUE(Log::Contains(LogLevel::Error, "Cannot reparent 'Child'"));
         });
    Each(rows, {F::Update, F::Collision}, "destroy its entity, then move its child to the root",
         "refused (logged): the child dies with its tree, with OnDestroy",
         DestroySelfThenChildToRoot, [count, gone](auto&) {
             gone(S().child, "Child");
             EXPECT_EQ(count("child:OnDestroy"), 1);
         });
    Each(rows, {F::OnDestroy}, "detach its children",
         "refused (logged): the children die with the tree", DetachChildrenOfSelf, [gone](auto&) {
             gone(S().child, "Child");
             EXPECT_TRUE(Log::Contains(LogLevel::Error, "Cannot detach the children of 'Self'"));
         });
    Each(rows, {F::OnDestroy, F::Unload}, "move the bystander under its entity",
         "the bystander dies with the tree, with OnDisable and OnDestroy", BystanderUnderSelf,
         [count, gone](auto&) {
             gone(S().bystander, "Bystander");
             EXPECT_EQ(count("by:OnDisable"), 1);
             EXPECT_EQ(count("by:OnDestroy"), 1);
         });
    Each(rows, {F::Update, F::Collision}, "destroy its entity, then move the bystander under it",
         "the bystander dies with the tree, with OnDisable and OnDestroy",
         DestroySelfThenBystanderUnderSelf, [count, gone](auto&) {
             gone(S().bystander, "Bystander");
             EXPECT_EQ(count("by:OnDestroy"), 1);
         });
    Each(rows, {F::OnDisable}, "move its child to the root",
         "the child stays active and updating, and is disabled on its next deactivation",
         ChildToRoot, [count](auto& run) {
             ASSERT_TRUE(S().child);
             EXPECT_TRUE(S().child->ActiveInHierarchy());
             // The Actor moves the child out while Self's deactivation is still working through
             // the tree, before the child's turn, so the child must not be disabled.
             EXPECT_EQ(count("child:OnDisable"), 0);
             const int updates = count("child:Update");
             run(1);
             // Exactly one more update for one frame: the child has neither dropped out of the
             // update list nor been listed twice.
             EXPECT_EQ(count("child:Update"), updates + 1);
             S().child->SetActive(false);
             EXPECT_EQ(count("child:OnDisable"), 1);
         });

    // Activation.
    Each(rows, {F::OnDisable}, "reactivate its entity",
         "what got OnDisable gets OnEnable again; everything updates", ReactivateSelf,
         [count](auto& run) {
             ASSERT_TRUE(S().self);
             EXPECT_TRUE(S().self->ActiveInHierarchy());
             // The Recorder on Self had its OnDisable before the Actor reversed the deactivation,
             // hence a second OnEnable. The child had not been reached, so it gets neither.
             EXPECT_EQ(count("self:OnDisable"), 1);
             EXPECT_EQ(count("self:OnEnable"), 2);
             EXPECT_EQ(count("child:OnDisable"), 0);
             const int updates = count("self:Update") + count("child:Update");
             run(1);
             // One update each for Self and the child in a single frame.
             EXPECT_EQ(count("self:Update") + count("child:Update"), updates + 2);
             S().self->SetActive(false);
             // A later deactivation now reaches both: the second OnDisable for Self and the first
             // for the child.
             EXPECT_EQ(count("self:OnDisable"), 2);
             EXPECT_EQ(count("child:OnDisable"), 1);
         });
    Each(rows, {F::Start, F::Update, F::Collision, F::Routine}, "deactivate its entity",
         "OnDisable for it and its child; no more updates", DeactivateSelf, [count](auto& run) {
             EXPECT_EQ(count("self:OnDisable"), 1);
             EXPECT_EQ(count("child:OnDisable"), 1);
             const int updates = count("self:Update");
             run(1);
             EXPECT_EQ(count("self:Update"), updates);
         });

    // Keeping across loads.
    Each(rows, {F::Update, F::Awake}, "keep its entity across loads",
         "it and its child survive the next load", KeepSelf, [](auto& run) {
             // The row only marks the entity as kept; this load is the one it has to survive.
             SceneManager::LoadScene("Next");
             run(1);
             EXPECT_TRUE(S().self);
             EXPECT_TRUE(S().child);
         });
    Each(rows, {F::Unload, F::OnDestroy}, "keep its entity across loads",
         "refused (logged): it is freed as asked before", KeepSelf, [gone](auto&) {
             gone(S().self, "Self");
             EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot be kept across loads"));
         });

    // Scenes.
    Each(rows, {F::Builder, F::Unload}, "register scenes",
         "the running builder finishes; the new scenes load", RegisterScenes, [](auto& run) {
             // For a builder this shows that it carried on after the registry grew beneath it; for
             // an unload, that the pending load still went through.
             EXPECT_NE(Entity::Find("NewThing"), nullptr);
             SceneManager::LoadScene("Extra4");
             run(1);
             EXPECT_EQ(SceneManager::ActiveSceneName(), "Extra4");
         });
    Each(rows, {F::Update, F::Builder}, "load a scene, then register another again",
         "the load builds the scene asked for", LoadNextThenRegisterOldAgain, [](auto&) {
             EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
             EXPECT_NE(Entity::Find("NextThing"), nullptr);
             // The load was requested before "Old" was registered again, and the new registration
             // must not redirect it.
             EXPECT_EQ(Entity::Find("OldAgain"), nullptr);
         });
    Each(rows, {F::Update, F::Collision}, "load a scene",
         "replaces the playing scene at the end of the frame", LoadNext, [gone](auto&) {
             EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
             gone(S().self, "Self");
         });
    Each(rows, {F::Unload, F::Builder}, "load a scene",
         "served at the next frame boundary, after the scene being loaded", LoadNext, [](auto&) {
             EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
             // "New" is completed first and then replaced by "Next" at the following boundary, so
             // what its builder made is gone again.
             EXPECT_EQ(Entity::Find("NewThing"), nullptr);
             EXPECT_NE(Entity::Find("NextThing"), nullptr);
         });
    return rows;
}

TEST_F(StructuralChangesTest, EachChangeFromEachPlaceDoesWhatItsRowSays) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.what) + ", from " + PlaceName(row.from) + ": " + row.must);
        Engine::Reset();
        // Some checks search the log, and a message left by an earlier row would let them pass
        // wrongly.
        Log::ClearCaptured();
        Play(row.from, row.change);
        row.check([this](int n) { Run(n); });
        // Comes after the row's own check so that it also covers any frames and loads the check
        // brought about.
        ExpectConsistent();
    }
}

// Every change from every place, rows or not: the engine stays consistent and sanitizer-clean.
TEST_F(StructuralChangesTest, EveryChangeFromEveryPlaceLeavesNothingFreedBehind) {
    for (const Change& change : kEveryChange) {
        for (From from : kEveryPlace) {
            SCOPED_TRACE(std::string(change.what) + ", from " + PlaceName(from));
            Engine::Reset();
            Play(from, change.make);
            // Two more frames let work that the change set off late, such as a second load, settle
            // before the structures are compared.
            Run(2);
            ExpectConsistent();
        }
    }
}

}  // namespace
}  // namespace eng
