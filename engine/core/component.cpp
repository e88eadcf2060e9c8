/*
 * Forwards a component's calls to its entity, to the lifecycle code and to the routine scheduler,
 * and builds delayed calls out of coroutines. Invoke and InvokeRepeating start a named routine
 * owned by the component, so stopping its routines ends those calls too. The entity shortcuts read
 * life_.entity without a check, so they need a component that is already attached.
 */
#include "engine/core/component.h"

#include "engine/core/entity.h"
#include "engine/core/lifecycle.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

// Routines may still refer to this component, so they are stopped before its memory goes.
Component::~Component() {
    detail::RoutineScheduler::StopAllOf(*this);
}

Transform& Component::GetTransform() const {
    return life_.entity->GetTransform();
}
const std::string& Component::Name() const {
    return life_.entity->Name();
}
const std::string& Component::Tag() const {
    return life_.entity->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return life_.entity->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    detail::Lifecycle::SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    // The null test must come before IsLive, which takes the entity by reference.
    return enabled_ && !life_.destroyed && life_.entity != nullptr &&
           detail::Lifecycle::IsLive(*life_.entity);
}

RoutineRef Component::StartRoutine(Routine routine) {
    return detail::RoutineScheduler::Start(std::move(routine), *this);
}

void Component::StopRoutine(const RoutineRef& routine) {
    detail::RoutineScheduler::Stop(routine.State());
}

void Component::StopAllRoutines() {
    detail::RoutineScheduler::StopAllOf(*this);
}

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it; a
// reference would dangle after the first wait.
Routine InvokeOnce(float delay, std::function<void()> fn) {
    co_await WaitForSeconds{delay};
    fn();
}

// Calls are scheduled on a fixed grid from the first one, so late frames do not make them drift.
Routine InvokeEvery(float delay, float rate, std::function<void()> fn) {
    // Started at time 10 with delay 1 and rate 0.5, the calls are due at 11, 11.5 and 12. One that
    // runs at 11.02 still leaves the next at 11.5, because `due` grows from its own value and not
    // from the clock.
    double due = detail::TimeNow().time + delay;
    while (true) {
        co_await WaitUntil{[due] { return detail::TimeNow().time >= due; }};
        fn();
        // Without a positive rate `due` could not move forward, so the routine gives up the frame
        // itself and calls fn once a frame.
        if (rate <= 0) {
            co_await NextFrame{};
            due = detail::TimeNow().time;
        } else {
            due += rate;
        }
    }
}

}  // namespace

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    detail::RoutineScheduler::Start(InvokeOnce(delay, std::move(fn)), *this, std::move(name));
}

void Component::InvokeRepeating(std::string name, float delay, float rate,
                                std::function<void()> fn) {
    detail::RoutineScheduler::Start(InvokeEvery(delay, rate, std::move(fn)), *this,
                                    std::move(name));
}

void Component::CancelInvoke(std::string_view name) {
    detail::RoutineScheduler::StopInvokes(*this, name, false);
}

// The flag selects every invoke of this component, so the empty name is not used as a filter.
void Component::CancelInvoke() {
    detail::RoutineScheduler::StopInvokes(*this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const {
    return detail::RoutineScheduler::IsInvoking(*this, name);
}

namespace detail {
void PrepareComponent(Component& c, uint8_t phases, ComponentCloner cloner, uint32_t typeId) {
    c.phases_ = phases;
    c.cloner_ = cloner;
    c.typeId_ = typeId;
}

uint32_t NextComponentTypeId() {
    // Numbers follow the order in which types first ask for one, so they can differ between runs
    // and must not be saved.
    static uint32_t last = 0;
    return ++last;
}

uint32_t TypeIdOf(const Component& c) {
    return c.typeId_;
}
}  // namespace detail

}  // namespace eng
