/*
 * Copies an entity tree in passes, then places the copy and wakes it. CopyTree creates the
 * entities and transforms, reserves a slot for each component, and only then runs the component
 * cloners, so the remap table already covers the whole tree when handles are copied. The
 * Instantiate overloads set the pose or parent before Finish runs, so wake callbacks see the copy
 * in its place.
 */
#include "engine/core/instantiate.h"

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace eng {
namespace detail {

namespace {

// Entries at the same index in originals and copies belong together; remap is keyed by the
// original's slot.
struct CopyPlan {
    std::vector<const Entity*> originals;  // preorder
    std::vector<Entity*> copies;
    RemapTable remap;
};

void CollectPreorder(const Entity& e, std::vector<const Entity*>& out) {
    out.push_back(&e);
    const Transform& t = e.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectPreorder(t.GetChild(i).GetEntity(), out);
}

// Takes a bare slot because a reserved component slot has no object to ask yet.
void Map(RemapTable& remap, const Object& from, uint32_t slot) {
    remap[from.Slot()] = SlotRef{slot, ObjectTable::GenerationOf(slot)};
}

// Restores the remap table even if a component's copy constructor throws.
struct RemapScope {
    explicit RemapScope(RemapTable& table) { ActiveRemap() = &table; }
    ~RemapScope() { ActiveRemap() = nullptr; }
    RemapScope(const RemapScope&) = delete;
    RemapScope& operator=(const RemapScope&) = delete;
};

}  // namespace

Entity& Lifecycle::CopyTree(const Entity& original) {
    CopyPlan plan;
    CollectPreorder(original, plan.originals);

    // 1. The bare tree: entities and transforms, so every copy has an identity before any
    //    component is copied.
    for (const Entity* src : plan.originals) {
        Entity& copy = Entity::CreateIn(
            TargetScene(), src == &original ? src->name_ + "(Clone)" : src->name_, src->transform_);
        copy.SetTag(src->tag_);
        copy.layer_ = src->layer_;
        copy.activeSelf_ = src->activeSelf_;
        plan.copies.push_back(&copy);
        Map(plan.remap, *src, copy.Slot());
        Map(plan.remap, *src->transform_, copy.transform_->Slot());
    }
    // Each parent is found among the earlier entries, as preorder puts it before its children. For
    // A with children B and C, and D under B, the order is A, B, D, C; C finds A at index 0 and is
    // appended after B, which keeps sibling order. The root is skipped and gets no parent here.
    for (size_t i = 1; i < plan.originals.size(); ++i) {
        const Transform* srcParent = plan.originals[i]->transform_->links_.parent;
        for (size_t j = 0; j < i; ++j) {
            if (plan.originals[j]->transform_ == srcParent) {
                Transform& child = *plan.copies[i]->transform_;
                child.links_.parent = plan.copies[j]->transform_;
                plan.copies[j]->transform_->links_.children.push_back(&child);
                break;
            }
        }
    }

    // 2. Reserve an identity for every component copy, then copy with handles remapped.
    std::vector<std::vector<uint32_t>> reserved(plan.originals.size());
    // All slots are mapped before any cloner runs, so a component can refer to one copied later.
    for (size_t i = 0; i < plan.originals.size(); ++i) {
        const auto& comps = plan.originals[i]->components_;
        // Index 0 is the transform, already made and mapped in the first pass.
        for (size_t k = 1; k < comps.size(); ++k) {
            const uint32_t slot = ObjectTable::Reserve();
            reserved[i].push_back(slot);
            Map(plan.remap, *comps[k], slot);
        }
    }
    {
        const RemapScope scope(plan.remap);
        for (size_t i = 0; i < plan.originals.size(); ++i) {
            const auto& comps = plan.originals[i]->components_;
            for (size_t k = 1; k < comps.size(); ++k) {
                const Component& src = *comps[k];
                const uint32_t slot = reserved[i][k - 1];
                std::unique_ptr<Component> copy;
                if (src.cloner_ != nullptr && !src.life_.destroyed) {
                    ObjectTable::UseReservedForNext(slot);
                    copy = src.cloner_(src);
                }
                if (!copy) {
                    // Clears the pending reservation before the slot is given back, so the next
                    // object created does not claim it. A destroyed source is dropped without an
                    // error.
                    ObjectTable::UseReservedForNext(0);
                    ObjectTable::Release(slot);
                    if (!src.life_.destroyed) {
                        Log::Error("A component of '" + plan.originals[i]->name_ +
                                   "' cannot be copied and was left out of the copy");
                    }
                    continue;
                }
                Entity& owner = *plan.copies[i];
                copy->life_.entity = &owner;
                copy->life_.order = State().nextOrder++;
                Component& attached = *copy;
                owner.components_.push_back(std::move(copy));
                // Components on templates are not registered, so they stay out of the phase lists
                // and the type index.
                if (owner.destroyed_) {
                    attached.life_.destroyed = true;  // copied while its scene unloads
                } else if (!owner.IsTemplate()) {
                    Register(attached);
                }
            }
        }
    }

    Entity& root = *plan.copies.front();
    // Children copied under an inactive parent are inactive in the hierarchy.
    for (Entity* copy : plan.copies) {
        // Preorder means the parent's flag is already settled. With an active root, a child
        // switched off and a grandchild switched on, the child becomes false and the grandchild
        // then reads that false.
        const Transform* p = copy->transform_->links_.parent;
        copy->activeInHierarchy_ =
            copy->activeSelf_ && (p == nullptr || p->GetEntity().activeInHierarchy_);
    }
    return root;
}

// Pairs by position in the two component lists; the copy's first component is the fallback when no
// position matches.
Component& Counterpart(const Component& component, const Entity& copy) {
    const auto& originals = component.GetEntity().Components();
    const auto& copies = copy.Components();
    for (size_t k = 0; k < originals.size() && k < copies.size(); ++k) {
        if (originals[k].get() == &component) return *copies[k];
    }
    return *copies.front();
}

}  // namespace detail

namespace {

// Wakes only a live copy: in a scene still being built, Activate wakes it later in build order,
// and an inactive copy waits until it is activated.
Entity& Finish(Entity& copy) {
    if (detail::Lifecycle::IsLive(copy)) detail::Lifecycle::WakeTree(copy);
    return copy;
}

}  // namespace

Entity& Instantiate(const Entity& original) {
    Entity& copy = detail::Lifecycle::CopyTree(original);
    copy.GetTransform().SetPositionAndRotation(original.GetTransform().Position(),
                                               original.GetTransform().Rotation());
    return Finish(copy);
}

Entity& Instantiate(const Entity& original, Vec3 position, Quat rotation) {
    Entity& copy = detail::Lifecycle::CopyTree(original);
    copy.GetTransform().SetPositionAndRotation(position, rotation);
    return Finish(copy);
}

Entity& Instantiate(const Entity& original, Transform& parent, bool worldPositionStays) {
    Entity& copy = detail::Lifecycle::CopyTree(original);
    if (worldPositionStays) {
        copy.GetTransform().SetPositionAndRotation(original.GetTransform().Position(),
                                                   original.GetTransform().Rotation());
    }
    copy.GetTransform().SetParent(&parent, worldPositionStays);
    return Finish(copy);
}

}  // namespace eng
