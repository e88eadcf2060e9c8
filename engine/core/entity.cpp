/*
 * Creates entities, attaches their components, answers finds and marks objects for destruction,
 * working on the engine state shared with Lifecycle. Entities and components draw their order from
 * one counter, and component finds sort by it. Entities of a dormant scene, the templates, are not
 * registered or indexed here, so finds do not see them. An entity's name and tag are also its
 * index keys and must change together with the indexes.
 */
#include "engine/core/entity.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace eng {

using detail::Lifecycle;
using detail::State;

// Builds the transform by hand instead of through Attach, so it sets the same life_ fields itself
// and lands at components_[0]. With the counter at 10, the entity gets 10 and its transform 11.
// Registration waits for CreateIn.
Entity::Entity(std::string name, Scene& scene, const Transform* pose)
    : name_(std::move(name)), scene_(&scene) {
    order_ = State().nextOrder++;
    auto transform =
        pose != nullptr ? std::make_unique<Transform>(*pose) : std::make_unique<Transform>();
    transform_ = transform.get();
    transform->life_.entity = this;
    transform->life_.order = State().nextOrder++;
    transform->life_.awoken = true;
    components_.push_back(std::move(transform));
}

Entity::~Entity() = default;

Entity& Entity::Create(std::string name) {
    return CreateIn(Lifecycle::TargetScene(), std::move(name));
}

Entity& Entity::CreateIn(Scene& scene, std::string name) {
    return CreateIn(scene, std::move(name), nullptr);
}

Entity& Entity::CreateIn(Scene& scene, std::string name, const Transform* pose) {
    // Plain new, because std::make_unique cannot reach the private constructor.
    Entity& e = scene.Adopt(std::unique_ptr<Entity>(new Entity(std::move(name), scene, pose)));
    if (!scene.IsDormant()) {
        Lifecycle::Register(*e.transform_);
        Lifecycle::IndexAdd(State().byName, e.name_, e);
        Lifecycle::IndexAdd(State().byTag, e.tag_, e);
    }
    // Nothing outlives its scene: made while the scene goes away, it goes with it, unwoken.
    if (scene.IsUnloading()) {
        Log::Warning("Entity '" + e.name_ + "' was created while scene '" + scene.Name() +
                     "' unloads; it is destroyed with the scene");
        Lifecycle::MarkDestroyed(e);
    }
    return e;
}

Entity& Entity::Create(std::string name, Transform& parent) {
    // Made in the parent's own scene, not the target scene, so that the tree stays within one
    // scene.
    Entity& e = CreateIn(parent.GetEntity().GetScene(), std::move(name));
    e.transform_->SetParent(&parent, false);
    return e;
}

bool Entity::IsTemplate() const {
    return scene_->IsDormant();
}

void Entity::SetName(std::string name) {
    if (name == name_) return;
    const bool indexed = !IsTemplate();
    // Taken out under the old name before name_ changes. Left there, the entity would still be
    // found by its old name, since the lookup trusts the index and does not compare names again.
    if (indexed) Lifecycle::IndexRemove(State().byName, name_, *this);
    name_ = std::move(name);
    if (indexed) Lifecycle::IndexAdd(State().byName, name_, *this);
}

void Entity::SetTag(std::string tag) {
    if (tag == tag_) return;
    const bool indexed = !IsTemplate();
    if (indexed) Lifecycle::IndexRemove(State().byTag, tag_, *this);
    tag_ = std::move(tag);
    if (indexed) Lifecycle::IndexAdd(State().byTag, tag_, *this);
}

void Entity::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " is out of range 0..31 for '" + name_ + "'");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    // Told after layer_ is set, so a system reads the new layer. A hook must not add systems, as
    // that can invalidate this loop.
    for (const auto& system : Engine::Systems())
        system->LayerChanged(*this);
}

void Entity::SetActive(bool active) {
    activeSelf_ = active;
    Lifecycle::RefreshActive(*this);
}

// The reference stays valid when components_ grows, because the vector holds pointers. Owner and
// order are set first, before registering or waking can use them.
Component& Entity::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.life_.entity = this;
    c.life_.order = State().nextOrder++;
    components_.push_back(std::move(component));
    if (IsTemplate()) return c;
    // Joining a dying entity, it dies with it: never woken, never started, never indexed.
    if (destroyed_) {
        c.life_.destroyed = true;
        return c;
    }
    Lifecycle::Register(c);
    if (Lifecycle::IsLive(*this)) Lifecycle::Wake(*this);
    return c;
}

namespace {

bool Findable(const Entity& e) {
    return e.ActiveInHierarchy() && !e.IsDestroyed();
}

// Inactive and destroyed entities may still be in a bucket, so they are skipped: with an inactive
// A before an active B, the result is B.
Entity* FirstFindable(const detail::EntityIndex& index, std::string_view key) {
    const auto it = index.find(key);
    if (it == index.end()) return nullptr;
    for (Entity* e : it->second) {
        if (Findable(*e)) return e;
    }
    return nullptr;
}

}  // namespace

Entity* Entity::Find(std::string_view name) {
    return FirstFindable(State().byName, name);
}

Entity* Entity::FindWithTag(std::string_view tag) {
    return FirstFindable(State().byTag, tag);
}

std::vector<Entity*> Entity::FindAllWithTag(std::string_view tag) {
    std::vector<Entity*> out;
    const auto it = State().byTag.find(tag);
    if (it == State().byTag.end()) return out;
    for (Entity* e : it->second) {
        if (Findable(*e)) out.push_back(e);
    }
    return out;
}

// If B derives from A, asking for A lists the buckets of both, asking for B only that of B. The
// answer is remembered by `type` alone, so `cast` must test for that same type. It points at the
// live buckets, so later additions to them show up without a rebuild.
const std::vector<const std::vector<Component*>*>& Entity::MatchingBuckets(
    std::type_index type, Component* (*cast)(Component*)) {
    detail::EngineState& s = State();
    const auto known = s.matching.find(type);
    if (known != s.matching.end()) return known->second;
    std::vector<const std::vector<Component*>*> found;
    for (const auto& [bucketType, bucket] : s.byType) {
        // A bucket holds one dynamic type, so one cast tells whether it matches; an empty one
        // cannot tell, and gaining a component again forgets this list.
        if (bucket.empty()) continue;
        if (bucketType == type || cast(bucket.front()) != nullptr) found.push_back(&bucket);
    }
    return s.matching.emplace(type, std::move(found)).first->second;
}

std::vector<Component*> Entity::FindComponents(std::type_index type, bool firstOnly,
                                               Component* (*cast)(Component*)) {
    std::vector<Component*> out;
    auto take = [&](const std::vector<Component*>& bucket) {
        for (Component* c : bucket) {
            if (c->IsDestroyed() || !c->GetEntity().ActiveInHierarchy()) continue;
            out.push_back(c);
            // Leaves this bucket only; the others still offer their first candidate. Buckets
            // holding orders 4 (inactive), 9 and 6 give 9 and 6, which sort to 6, 9 and are cut to
            // 6. This relies on each bucket being in creation order.
            if (firstOnly) return;
        }
    };
    for (const std::vector<Component*>* bucket : MatchingBuckets(type, cast))
        take(*bucket);
    std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) {
        return a->CreationOrder() < b->CreationOrder();
    });
    if (firstOnly && out.size() > 1) out.resize(1);
    return out;
}

// A zero or negative delay marks the entity at once. Otherwise the due time is in scaled game
// time: at 12.0 with a delay of 1.5 it is 13.5, and this call leaves the entity unmarked until
// then.
void Destroy(Entity& entity, float delay) {
    if (delay > 0) {
        State().delayed.push_back({&entity, nullptr, detail::TimeNow().time + delay});
        return;
    }
    Lifecycle::MarkDestroyed(entity);
}

void Destroy(Component& component, float delay) {
    if (delay > 0) {
        State().delayed.push_back({nullptr, &component, detail::TimeNow().time + delay});
        return;
    }
    Lifecycle::MarkDestroyed(component);
}

void KeepAcrossLoads(Entity& entity) {
    if (entity.IsTemplate()) {
        Log::Error("Template '" + entity.Name() + "' cannot be kept across loads");
        return;
    }
    if (entity.IsDestroyed()) {
        Log::Error("Entity '" + entity.Name() +
                   "' is being destroyed and cannot be kept across loads");
        return;
    }
    // Detached first, or the entity would sit in the kept scene under a parent in another one.
    if (entity.GetTransform().Parent() != nullptr) entity.GetTransform().SetParent(nullptr, true);
    Lifecycle::MoveTree(entity, *State().kept);
}

}  // namespace eng
