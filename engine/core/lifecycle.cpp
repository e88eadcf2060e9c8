#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng::detail {

void FreshScenes(EngineState& s) {
    s.playing = std::make_unique<Scene>("", -1, Scene::Kind::Playing);
    s.kept = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Kept);
    s.templates = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
}

// Never destroyed: at exit the game's objects are not torn down behind its back in whatever
// order statics die (a clean shutdown calls Engine::Reset first).
EngineState& State() {
    static auto* state = [] {
        auto* s = new EngineState();
        FreshScenes(*s);
        return s;
    }();
    return *state;
}

Scene& Lifecycle::TargetScene() {
    EngineState& s = State();
    return s.building != nullptr ? *s.building : *s.playing;
}

bool Lifecycle::IsLive(const Entity& e) {
    return !e.destroyed_ && e.activeInHierarchy_ && !e.scene_->IsDormant() &&
           !e.scene_->IsBuilding();
}

void Lifecycle::QueueStart(Component& c) {
    if (c.life_.started || c.life_.inStartQueue || c.phases_ == 0) return;
    c.life_.inStartQueue = true;
    State().startQueue.push_back(&c);
}

void Lifecycle::Register(Component& c) {
    EngineState& s = State();
    if (c.phases_ & kPhaseFixedUpdate) s.fixedList.push_back(&c);
    if (c.phases_ & kPhaseUpdate) s.updateList.push_back(&c);
    if (c.phases_ & kPhaseLateUpdate) s.lateList.push_back(&c);
    std::vector<Component*>& bucket = s.byType[std::type_index(typeid(c))];
    if (bucket.empty()) s.matching.clear();
    bucket.push_back(&c);
}

// Awake then OnEnable for each component, inside the call that made the entity live. Any
// callback may destroy or deactivate things, so every step re-checks.
void Lifecycle::Wake(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) {
        if (!IsLive(e)) return;
        Component& c = *e.components_[i];
        if (c.life_.destroyed) continue;
        if (!c.life_.awoken) {
            c.life_.awoken = true;
            c.Awake();
        }
        if (c.enabled_ && !c.life_.enableNotified && !c.life_.destroyed && IsLive(e)) {
            c.life_.enableNotified = true;
            c.OnEnable();
        }
        if (!c.life_.destroyed) QueueStart(c);
    }
}

void Lifecycle::CollectTree(Entity& root, std::vector<Entity*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform_->links_.children)
        CollectTree(child->GetEntity(), out);
}

void Lifecycle::WakeTree(Entity& root) {
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    for (Entity* e : tree)
        Wake(*e);
}

void Lifecycle::RefreshActive(Entity& e) {
    if (e.destroyed_) return;
    const Transform* parent = e.transform_->links_.parent;
    const bool parentActive = parent == nullptr || parent->GetEntity().activeInHierarchy_;
    const bool active = e.activeSelf_ && parentActive;
    if (active == e.activeInHierarchy_) return;

    // Flip the whole subtree first, so callbacks see a consistent hierarchy.
    std::vector<Entity*> changed;
    std::vector<Entity*> stack{&e};
    while (!stack.empty()) {
        Entity* cur = stack.back();
        stack.pop_back();
        if (cur != &e && !cur->activeSelf_) continue;
        if (cur->activeInHierarchy_ == active) continue;
        cur->activeInHierarchy_ = active;
        changed.push_back(cur);
        const auto& kids = cur->transform_->links_.children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetEntity());
    }
    if (e.scene_->IsDormant() || e.scene_->IsBuilding()) return;
    // Nothing is freed before the end of the frame, so the pointers stay good; but a callback may
    // move or re-activate what comes later in the list, so each entity is checked again first.
    for (Entity* cur : changed) {
        if (active) {
            Wake(*cur);
        } else if (!cur->activeInHierarchy_) {
            Disable(*cur);
        }
    }
}

void Lifecycle::Disable(Entity& e) {
    RoutineScheduler::StopAllOf(e);
    // By index: an OnDisable may add components.
    for (size_t i = 0; i < e.components_.size(); ++i) {
        if (e.activeInHierarchy_) return;  // re-activated, or moved under an active parent
        Component& c = *e.components_[i];
        if (c.life_.enableNotified && !c.life_.destroyed) {
            c.life_.enableNotified = false;
            c.OnDisable();
        }
    }
}

void Lifecycle::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (c.life_.destroyed || !c.life_.awoken || !IsLive(*c.life_.entity)) return;
    if (enabled && !c.life_.enableNotified) {
        c.life_.enableNotified = true;
        c.OnEnable();
        QueueStart(c);
    } else if (!enabled && c.life_.enableNotified) {
        c.life_.enableNotified = false;
        c.OnDisable();
    }
}

void Lifecycle::MarkDestroyed(Entity& e) {
    if (e.destroyed_) return;
    std::vector<Entity*> tree;
    CollectTree(e, tree);
    for (Entity* cur : tree) {
        cur->destroyed_ = true;
        RoutineScheduler::StopAllOf(*cur);
        for (const auto& c : cur->components_)
            c->life_.destroyed = true;
    }
    State().destroyQueue.push_back(&e);
}

void Lifecycle::MarkDestroyed(Component& c) {
    if (c.life_.destroyed) return;
    if (&c == c.life_.entity->transform_) {
        Log::Error("A transform cannot be destroyed on its own; destroy its entity instead");
        return;
    }
    c.life_.destroyed = true;
    RoutineScheduler::StopAllOf(c);
    State().componentDestroyQueue.push_back(&c);
}

void Lifecycle::ProcessDelayedDestroys() {
    EngineState& s = State();
    const double now = TimeNow().time;
    std::vector<DelayedDestroy> due;
    std::erase_if(s.delayed, [&](const DelayedDestroy& d) {
        if (d.due > now) return false;
        due.push_back(d);
        return true;
    });
    for (const DelayedDestroy& d : due) {
        if (Entity* e = d.entity.Get()) MarkDestroyed(*e);
        if (Component* c = d.component.Get()) MarkDestroyed(*c);
    }
}

void Lifecycle::Finalize(Component& c) {
    if (!c.life_.awoken) return;
    if (c.life_.enableNotified) {
        c.life_.enableNotified = false;
        c.OnDisable();
    }
    c.life_.awoken = false;  // OnDestroy runs once
    c.OnDestroy();
}

void Lifecycle::Unindex(Entity& e) {
    EngineState& s = State();
    IndexRemove(s.byName, e.name_, e);
    IndexRemove(s.byTag, e.tag_, e);
}

void Lifecycle::FreeEntity(Entity& e) {
    if (Transform* parent = e.transform_->links_.parent; parent != nullptr)
        parent->RemoveChild(e.transform_);
    std::vector<Entity*> tree;
    CollectTree(e, tree);
    for (Entity* cur : tree) {
        cur->transform_->links_.parent = nullptr;
        cur->transform_->links_.children.clear();
    }
    for (Entity* cur : tree) {
        if (!cur->scene_->IsDormant()) Unindex(*cur);
        cur->scene_->Release(*cur);  // frees the entity and its components
    }
}

void Lifecycle::ProcessDestroys() {
    EngineState& s = State();
    if (s.destroyQueue.empty() && s.componentDestroyQueue.empty()) return;
    std::vector<Entity*> entities;
    std::vector<Component*> components;
    // Callbacks may destroy more; keep going until nothing new is queued.
    while (!s.destroyQueue.empty() || !s.componentDestroyQueue.empty()) {
        const std::vector<Entity*> batch = std::exchange(s.destroyQueue, {});
        const std::vector<Component*> comps = std::exchange(s.componentDestroyQueue, {});
        for (Component* c : comps) {
            Finalize(*c);
            components.push_back(c);
        }
        for (Entity* root : batch) {
            std::vector<Entity*> tree;
            CollectTree(*root, tree);
            for (Entity* cur : tree) {
                for (size_t i = 0; i < cur->components_.size(); ++i)
                    Finalize(*cur->components_[i]);
            }
            entities.push_back(root);
        }
    }
    auto dead = [](const Component* c) { return c->life_.destroyed; };
    std::erase_if(s.startQueue, dead);
    std::erase_if(s.fixedList, dead);
    std::erase_if(s.updateList, dead);
    std::erase_if(s.lateList, dead);
    for (auto& [type, list] : s.byType)
        std::erase_if(list, dead);

    for (Component* c : components) {
        // The entity may have been destroyed in the same frame; then it frees the component.
        if (c->life_.entity->destroyed_) continue;
        auto& list = c->life_.entity->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // A root may sit inside another destroyed tree; free only the outermost ones.
    std::vector<Handle<Entity>> roots(entities.begin(), entities.end());
    for (const Handle<Entity>& h : roots) {
        Entity* e = h.Get();
        if (e == nullptr) continue;
        const Transform* parent = e->transform_->links_.parent;
        if (parent != nullptr && parent->GetEntity().destroyed_) continue;
        FreeEntity(*e);
    }
}

void Lifecycle::Unload(Scene& scene) {
    scene.unloading_ = true;
    // Callbacks of the dying entities may create more in this scene (born destroyed, see
    // Entity::CreateIn); keep going until the scene is empty, so nothing is left indexed.
    while (scene.EntityCount() > 0) {
        for (Entity* e : scene.RootEntities())
            MarkDestroyed(*e);
        ProcessDestroys();
    }
}

void Lifecycle::RunStartPass() {
    EngineState& s = State();
    if (s.startQueue.empty()) return;
    const std::vector<Component*> queue = std::exchange(s.startQueue, {});
    std::vector<Component*> waiting;
    for (Component* c : queue) {
        if (c->life_.destroyed || c->life_.started) {
            c->life_.inStartQueue = false;
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        c->life_.inStartQueue = false;
        c->life_.started = true;
        c->Start();
    }
    // Components queued while this pass ran come after the ones still waiting.
    waiting.insert(waiting.end(), s.startQueue.begin(), s.startQueue.end());
    s.startQueue = std::move(waiting);
}

void Lifecycle::RunPhase(std::vector<Component*>& list, void (Component::*callback)()) {
    // Indexing, not iterators: callbacks may add components and grow the list.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->life_.started && c->enabled_ && !c->life_.destroyed &&
            c->life_.entity->activeInHierarchy_) {
            (c->*callback)();
        }
    }
}

void Lifecycle::ActivateDueScenes() {
    EngineState& s = State();
    if (s.pendingLoads.empty()) return;
    // Loads asked for while these activations run (in a builder, an Awake, an OnDestroy of the
    // scene going away, a scene-loaded callback) wait for the next boundary.
    const std::deque<PendingLoad> due = std::exchange(s.pendingLoads, {});
    std::deque<PendingLoad> waiting;
    for (const PendingLoad& load : due) {
        if (load.async && !load.loaded) {
            PendingLoad& next = waiting.emplace_back(load);
            next.loaded = true;
            next.operation->progress_ = 0.9f;
            continue;
        }
        Activate(load);
    }
    waiting.insert(waiting.end(), s.pendingLoads.begin(), s.pendingLoads.end());
    s.pendingLoads = std::move(waiting);
}

void Lifecycle::Activate(const PendingLoad& load) {
    EngineState& s = State();
    Unload(*s.playing);
    s.playing =
        std::make_unique<Scene>(load.entry.name, load.entry.buildIndex, Scene::Kind::Playing);
    Scene& scene = *s.playing;
    const uint64_t buildStart = s.nextOrder;
    scene.building_ = true;
    s.building = &scene;
    load.entry.builder(scene);
    s.building = nullptr;
    scene.building_ = false;

    // Everything the builder made wakes in build order, including entities it already moved to
    // the kept scene.
    std::vector<Entity*> built = scene.Entities();
    for (Entity* e : s.kept->Entities()) {
        if (e->order_ >= buildStart) built.push_back(e);
    }
    std::stable_sort(built.begin(), built.end(),
                     [](const Entity* a, const Entity* b) { return a->order_ < b->order_; });
    for (Entity* e : built)
        Wake(*e);

    if (load.operation) {
        load.operation->progress_ = 1.0f;
        load.operation->done_ = true;
    }
    const auto callbacks = s.loadedCallbacks;
    for (const auto& [id, callback] : callbacks)
        callback(scene);
}

void Lifecycle::MoveTree(Entity& root, Scene& to) {
    if (root.scene_ == &to) return;
    std::vector<Entity*> tree;
    CollectTree(root, tree);
    for (Entity* e : tree)
        to.Adopt(e->scene_->Release(*e));
}

void Lifecycle::IndexAdd(EntityIndex& index, const std::string& key, Entity& e) {
    std::vector<Entity*>& bucket = index[key];
    const auto at =
        std::upper_bound(bucket.begin(), bucket.end(), e.order_,
                         [](uint64_t order, const Entity* x) { return order < x->order_; });
    bucket.insert(at, &e);
}

void Lifecycle::IndexRemove(EntityIndex& index, const std::string& key, const Entity& e) {
    const auto it = index.find(key);
    if (it == index.end()) return;
    std::erase(it->second, &e);
    if (it->second.empty()) index.erase(it);
}

}  // namespace eng::detail
