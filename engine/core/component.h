#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {

class Entity;
class Transform;
class Collision;
class Collider;

class Component;

namespace detail {
class Lifecycle;
using ComponentCloner = std::unique_ptr<Component> (*)(const Component&);
void PrepareComponent(Component& c, uint8_t phases, ComponentCloner cloner, uint32_t typeId);
// A small number for each component type, from 1, given to a component when it is added (0 for
// one made some other way).
uint32_t NextComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NextComponentTypeId();
    return id;
}
uint32_t TypeIdOf(const Component& c);
}  // namespace detail

// The callbacks a component type overrides; found at compile time so the frame loop only visits
// components that do something in a phase, and the physics only hands its contacts to components
// that answer them.
enum PhaseBits : uint8_t {
    kPhaseStart = 1 << 0,
    kPhaseUpdate = 1 << 1,
    kPhaseFixedUpdate = 1 << 2,
    kPhaseLateUpdate = 1 << 3,
    kFramePhases = kPhaseStart | kPhaseUpdate | kPhaseFixedUpdate | kPhaseLateUpdate,
    kPhaseContacts = 1 << 4,  // any of the collision and trigger callbacks
};

// A piece of behaviour or data on an entity. The entity owns it; the engine calls it:
// Awake, OnEnable (inside the call that adds or activates it), Start (once, at the next start pass
// while enabled), FixedUpdate/Update/LateUpdate (only after Start), OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    // A copy keeps the settings (enabled, and what the type is) and starts a life of its own.
    Component(const Component& other) = default;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Entity& GetEntity() const { return *life_.entity; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an entity active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return life_.destroyed; }
    bool HasStarted() const { return life_.started; }
    uint64_t CreationOrder() const { return life_.order; }

    // Routines run on this component's entity: they stop when the entity is deactivated or
    // destroyed, or this component is destroyed, and go on while this component is disabled.
    RoutineRef StartRoutine(Routine routine);
    void StopRoutine(const RoutineRef& routine);
    void StopAllRoutines();
    // Calls fn once after `delay` scaled seconds; repeating calls every `rate` seconds after that.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Lifecycle callbacks. Overrides must be public: the engine finds at compile time which of
    // them a component type has.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, called by the physics module with the other body's data.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Whether the type overrides any of the six above.
    bool AnswersContacts() const { return (phases_ & kPhaseContacts) != 0; }

private:
    friend class Entity;
    friend class detail::Lifecycle;
    friend void detail::PrepareComponent(Component&, uint8_t, detail::ComponentCloner, uint32_t);
    friend uint32_t detail::TypeIdOf(const Component&);

    uint8_t phases_ = 0;
    bool enabled_ = true;
    detail::ComponentCloner cloner_ = nullptr;
    uint32_t typeId_ = 0;  // of the component's own type; a copy is of the same type

    // The engine's record of this one component's life; a copy starts its own.
    struct Life {
        Entity* entity = nullptr;  // the owner; outlives the component
        uint64_t order = 0;        // creation order, for phase ordering
        bool awoken = false;
        bool started = false;
        bool enableNotified = false;  // OnEnable ran and OnDisable has not yet
        bool destroyed = false;
        bool inStartQueue = false;
    };
    NotCopied<Life> life_;
};

namespace detail {

template <class T>
constexpr uint8_t PhasesOf() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) bits |= kPhaseStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        bits |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        bits |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        bits |= kPhaseLateUpdate;
    using OnCollision = void (Component::*)(const Collision&);
    using OnTrigger = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
        bits |= kPhaseContacts;
    return bits;
}

}  // namespace detail
}  // namespace eng
