#pragma once

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace eng {

// Deep-copies an entity tree (a template or a live entity) with every component's current values.
// Handles inside the copied tree point at the copies; handles to anything outside stay as they
// are. The copy's root is named "<name>(Clone)" and wakes inside the call.
Entity& Instantiate(const Entity& original);
Entity& Instantiate(const Entity& original, Vec3 position, Quat rotation);
Entity& Instantiate(const Entity& original, Transform& parent, bool worldPositionStays = false);

// The same, returning the copy's counterpart of `component`.
template <class T>
T& Instantiate(const T& component, Vec3 position, Quat rotation);

namespace detail {
// The counterpart on `copy` of a component of the entity that `copy` was made from.
Component& Counterpart(const Component& component, const Entity& copy);
}  // namespace detail

template <class T>
T& Instantiate(const T& component, Vec3 position, Quat rotation) {
    const Entity& source = component.GetEntity();
    Entity& copy = Instantiate(source, position, rotation);
    return static_cast<T&>(detail::Counterpart(component, copy));
}

}  // namespace eng
