#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

class Scene;
class Transform;

// A named object in a scene, with a transform and components. The scene owns it; it owns its
// components. Keep references to it as Handle<Entity>.
class Entity final : public Object {
public:
    // Creates an entity in the scene being built, or else in the active scene.
    static Entity& Create(std::string name = "Entity");
    // Creates a child, in the parent's scene (a template's child is part of the template).
    static Entity& Create(std::string name, Transform& parent);
    static Entity& CreateIn(Scene& scene, std::string name);

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    ~Entity() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // Templates live outside the playing scenes: their components never wake.
    bool IsTemplate() const;
    Scene& GetScene() const { return *scene_; }
    uint64_t CreationOrder() const { return order_; }

    Transform& GetTransform() const { return *transform_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this entity first, children in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This entity first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

    // Finds among active entities of the playing scenes (kept entities included), in creation
    // order. Indexed by name, tag and component type, so a find does not scan the scene.
    static Entity* Find(std::string_view name);
    static Entity* FindWithTag(std::string_view tag);
    static std::vector<Entity*> FindAllWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType();

private:
    friend class Scene;
    friend class detail::Lifecycle;
    // With `pose`, the transform is a copy of it (Instantiate).
    Entity(std::string name, Scene& scene, const Transform* pose);
    static Entity& CreateIn(Scene& scene, std::string name, const Transform* pose);

    Component& Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    static std::vector<Component*> FindComponents(std::type_index type, bool firstOnly,
                                                  Component* (*cast)(Component*));
    // The buckets of components whose type is `type` or made from it, worked out once.
    static const std::vector<const std::vector<Component*>*>& MatchingBuckets(
        std::type_index type, Component* (*cast)(Component*));

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    uint64_t order_ = 0;
    size_t sceneIndex_ = 0;
    Scene* scene_ = nullptr;          // the owner
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an entity (with its children) or a component at the end of the frame, or `delay`
// scaled seconds later. From the call on it gets no updates and finds skip it; at the end of the
// frame it gets OnDisable and OnDestroy and handles to it read empty. Destroying twice is harmless.
void Destroy(Entity& entity, float delay = 0);
void Destroy(Component& component, float delay = 0);
// Moves a root entity (detached from its parent if it has one) into the kept scene, where it
// survives every scene load.
void KeepAcrossLoads(Entity& entity);

namespace detail {

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(original));
    } else {
        return nullptr;
    }
}

template <class T>
Component* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
}

}  // namespace detail

template <class T, class... Args>
T& Entity::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    detail::PrepareComponent(ref, detail::PhasesOf<T>(), &detail::CloneComponent<T>);
    Attach(std::move(component));
    return ref;
}

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroyed())
            out.push_back(t);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return life_.entity->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return life_.entity->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return life_.entity->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Entity::FindObjectOfType() {
    const auto found = FindComponents(std::type_index(typeid(T)), true, &detail::CastTo<T>);
    return found.empty() ? nullptr : static_cast<T*>(dynamic_cast<T*>(found.front()));
}

template <class T>
std::vector<T*> Entity::FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : FindComponents(std::type_index(typeid(T)), false, &detail::CastTo<T>)) {
        out.push_back(dynamic_cast<T*>(c));
    }
    return out;
}

}  // namespace eng

#include "engine/core/entity_children.h"
