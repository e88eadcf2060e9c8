/*
 * Searches for components down an entity's subtree or up its chain of parents. Both downward
 * searches run CollectInChildren, which fills one shared list and can stop at the first match.
 */
#pragma once

// Hierarchy searches of Entity; split out because they need the complete Transform.
#include "engine/core/entity.h"
#include "engine/core/transform.h"

namespace eng {

template <class T>
void Entity::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // Cuts off the whole subtree, not just this entity. includeInactive does not let destroyed
    // entities in.
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
    for (const auto& c : components_) {
        if (auto* t = detail::As<T>(c.get()); t != nullptr && !c->IsDestroyed()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const Transform* child : transform_->links_.children) {
        child->GetEntity().CollectInChildren(out, includeInactive, firstOnly);
        // The return above ends only one entity's call, so each level checks the list again to
        // stop the walk before the next sibling.
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Entity::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->Parent()) {
        const Entity& e = t->GetEntity();
        // Goes on to the parent instead of giving up, since an inactive entity can have an active
        // parent.
        if (!includeInactive && !e.ActiveInHierarchy()) continue;
        if (T* found = e.GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace eng
