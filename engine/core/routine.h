#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "engine/core/handle.h"

namespace eng {

class Component;
class Entity;
class Routine;

// What a routine can wait for (`co_await` any of these inside a Routine).
struct WaitForSeconds {  // scaled game time: stops while the time scale is 0
    float seconds;
};
struct WaitForSecondsRealtime {  // real time: goes on while the game is paused
    float seconds;
};
struct NextFrame {};
struct WaitFrames {
    int count;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {

// Routine frames and states come from lists of freed blocks by size, so a routine started in a
// race takes nothing from the heap once a few of its size have come and gone.
void* AllocateRoutineMemory(std::size_t size);
void FreeRoutineMemory(void* block, std::size_t size);

template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    explicit RoutineAllocator(const RoutineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateRoutineMemory(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) { FreeRoutineMemory(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const {
        return true;
    }
};

struct RoutineState;
using RoutineWait =
    std::variant<std::monostate, double /*scaled time*/, WaitForSecondsRealtime, int64_t /*frame*/,
                 WaitForEndOfFrame, WaitUntil, std::shared_ptr<RoutineState> /*child*/>;

struct RoutineState {
    std::coroutine_handle<> handle;
    Handle<Entity> owner;
    Handle<Component> component;
    RoutineWait wait;
    double realDeadline = 0;  // for WaitForSecondsRealtime
    std::string invokeName;   // set for invoke-after-delay and invoke-repeating
    bool running = false;
    bool done = false;
    bool killed = false;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one
    std::weak_ptr<RoutineState> self;
};

}  // namespace detail

// A started routine; lets its owner stop it or another routine wait for it.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsDone() const { return !state_ || state_->done; }
    bool IsValid() const { return state_ != nullptr; }
    const std::shared_ptr<detail::RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// The return type of a routine: `Routine Countdown() { co_await WaitForSeconds{1}; ... }`.
// Started with Component::StartRoutine, which runs it to its first wait at once.
class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;

        static void* operator new(std::size_t size) { return detail::AllocateRoutineMemory(size); }
        static void operator delete(void* frame, std::size_t size) {
            detail::FreeRoutineMemory(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame w);
        WaitAwaiter await_transform(WaitFrames w);
        WaitAwaiter await_transform(WaitForEndOfFrame w);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(Routine child);
        WaitAwaiter await_transform(const RoutineRef& other);
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

// Runs every live routine. Owned by the engine; reset with it.
class RoutineScheduler {
public:
    static RoutineRef Start(Routine routine, Component& owner, std::string invokeName = {});
    static void Stop(const std::shared_ptr<RoutineState>& state);
    // Stops every routine of an entity (deactivated or destroyed) or of a component (destroyed).
    static void StopAllOf(const Entity& entity);
    static void StopAllOf(const Component& component);
    static void StopInvokes(const Component& component, std::string_view name, bool all);
    static bool IsInvoking(const Component& component, std::string_view name);
    // The two resume passes of the frame: after the updates, and at the end of the frame.
    static void RunUpdatePass();
    static void RunEndOfFramePass();
    static void Clear();
    static size_t Count();
};

}  // namespace detail
}  // namespace eng
