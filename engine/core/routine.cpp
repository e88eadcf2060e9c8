/*
 * Runs coroutines as routines tied to a component and driven by frame passes. Start takes over the
 * coroutine frame, lists its state in Live and resumes it at once; awaiting goes through
 * await_transform, which records in state->wait what must happen first. The passes resume listed
 * routines whose wait is due, then drop the finished ones. Finish destroys the frame and resumes a
 * waiting parent, while Clear only tears down. The lists have no locks, so calls belong on one
 * thread.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#endif

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {
namespace detail {
namespace {

// Blocks are kept by size in steps of kBlockStep; bigger ones go to the heap and back. Under
// AddressSanitizer a kept block is poisoned, so a routine used after its end is still caught.
constexpr std::size_t kBlockStep = 32;
constexpr std::size_t kMostPooled = 4096;

void Poison(void* block, std::size_t size) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_POISON_MEMORY_REGION(block, size);
#else
    (void)block, (void)size;
#endif
}

void Unpoison(void* block, std::size_t size) {
#ifdef __SANITIZE_ADDRESS__
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
    (void)block, (void)size;
#endif
}

// Never destroyed, like the engine's state: a routine may end at exit.
std::vector<std::vector<void*>>& FreeBlocks() {
    static auto* lists = new std::vector<std::vector<void*>>(kMostPooled / kBlockStep);
    return *lists;
}

// Index of the free list for a size: 1 to 32 bytes give 0, 33 gives 1 and 4096 gives 127, the last
// of the 128 lists. A size of 0 would wrap to a huge index, so callers send it to the heap first.
std::size_t SizeClass(std::size_t size) {
    return (size + kBlockStep - 1) / kBlockStep - 1;
}

// Never destroyed, like the engine's state: components may still stop routines at exit.
std::vector<std::shared_ptr<RoutineState>>& Live() {
    static auto* live = new std::vector<std::shared_ptr<RoutineState>>();
    return *live;
}

// Routines started while a pass runs join the list at its end; the current pass does not see them.
void Resume(RoutineState& r);

// A routine runs only while its component lives on an active entity.
bool OwnerLive(const RoutineState& r) {
    // Marked objects stay in memory until destroys are processed, so the flags are tested as well
    // as the handle. Being disabled is not tested: it does not stop a routine.
    const Component* c = r.component.Get();
    return c != nullptr && !c->IsDestroyed() && c->GetEntity().ActiveInHierarchy() &&
           !c->GetEntity().IsDestroyed();
}

void Finish(RoutineState& r) {
    // Set before the frame goes: destroying it runs the destructors of its locals, and a stop they
    // trigger must find the routine already done.
    r.done = true;
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
    // A parent waiting for this routine goes on at once, in the same pass.
    if (auto parent = r.parent.lock(); parent && !parent->done && !parent->killed) {
        if (std::get_if<std::shared_ptr<RoutineState>>(&parent->wait) != nullptr) {
            parent->wait = std::monostate{};
            Resume(*parent);
        }
    }
}

void Resume(RoutineState& r) {
    if (r.done || r.running) return;
    if (r.killed || !OwnerLive(r)) {
        Finish(r);
        return;
    }
    // Cleared before resuming, so that a wait recorded by the body survives the call.
    r.wait = std::monostate{};
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.killed || r.handle.done()) Finish(r);
}

// WaitForEndOfFrame is due only in the end-of-frame pass, the other waits only in the update pass.
// Time deadlines are absolute: 2 seconds begun at time 10 are stored as 12.0, due in the first
// update pass at time 12 or later.
bool IsDue(RoutineState& r, bool endOfFramePass) {
    const TimeState& t = TimeNow();
    return std::visit(
        [&](auto& w) -> bool {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForEndOfFrame>) return endOfFramePass;
            if (endOfFramePass) return false;
            if constexpr (std::is_same_v<W, std::monostate>) return true;
            if constexpr (std::is_same_v<W, double>) return t.time >= w;
            if constexpr (std::is_same_v<W, WaitForSecondsRealtime>)
                return t.realtime >= r.realDeadline;
            if constexpr (std::is_same_v<W, int64_t>) return t.frameCount >= w;
            if constexpr (std::is_same_v<W, WaitUntil>) return !w.condition || w.condition();
            if constexpr (std::is_same_v<W, std::shared_ptr<RoutineState>>) return !w || w->done;
            return false;
        },
        r.wait);
}

void RunPass(bool endOfFramePass) {
    auto& live = Live();
    const size_t count = live.size();
    for (size_t i = 0; i < count && i < live.size(); ++i) {
        // Holds its own reference, since a routine that starts another may make the list
        // reallocate.
        const std::shared_ptr<RoutineState> r = live[i];
        if (!r->done && !r->running && IsDue(*r, endOfFramePass)) Resume(*r);
    }
    std::erase_if(live, [](const std::shared_ptr<RoutineState>& r) { return r->done; });
}

void Kill(RoutineState& r) {
    if (r.done) return;
    r.killed = true;
    // A running routine's frame is destroyed when it next suspends.
    if (!r.running) Finish(r);
}

template <class Pred>
void KillWhere(Pred pred) {
    // Copy first: finishing resumes waiting parents, which may start or stop routines. Every
    // match is marked before any finishes, so a parent stopped along with its child never resumes.
    const auto live = Live();
    std::vector<std::shared_ptr<RoutineState>> matched;
    for (const auto& r : live) {
        if (!r->done && !r->killed && pred(*r)) {
            r->killed = true;
            matched.push_back(r);
        }
    }
    for (const auto& r : matched) {
        // A running match, such as a routine that stops itself, is finished by Resume once it
        // suspends.
        if (!r->running) Finish(*r);
    }
}

}  // namespace

void* AllocateRoutineMemory(std::size_t size) {
    if (size == 0 || size > kMostPooled) return ::operator new(size);
    // Full steps, so a block fits whatever size of its class is asked for next: 33 bytes get 64.
    const std::size_t rounded = (SizeClass(size) + 1) * kBlockStep;
    std::vector<void*>& free = FreeBlocks()[SizeClass(size)];
    if (free.empty()) return ::operator new(rounded);
    void* block = free.back();
    free.pop_back();
    Unpoison(block, rounded);
    return block;
}

void FreeRoutineMemory(void* block, std::size_t size) {
    if (block == nullptr) return;
    if (size == 0 || size > kMostPooled) {
        ::operator delete(block);
        return;
    }
    FreeBlocks()[SizeClass(size)].push_back(block);
    Poison(block, (SizeClass(size) + 1) * kBlockStep);
}

RoutineRef RoutineScheduler::Start(Routine routine, Component& owner, std::string invokeName) {
    auto h = routine.Release();
    auto state = std::allocate_shared<RoutineState>(RoutineAllocator<RoutineState>{});
    if (!h) {
        state->done = true;
        return RoutineRef(state);
    }
    state->handle = h;
    state->self = state;
    state->owner = Handle<Entity>(&owner.GetEntity());
    state->component = Handle<Component>(&owner);
    state->invokeName = std::move(invokeName);
    h.promise().state = state.get();
    if (!owner.GetEntity().ActiveInHierarchy() || owner.IsDestroyed()) {
        Log::Warning("Routine not started: its entity '" + owner.GetEntity().Name() +
                     "' is inactive or destroyed");
        // Frees the frame; the caller gets a routine that reads as done, so awaiting it does not
        // wait.
        Finish(*state);
        return RoutineRef(state);
    }
    // Listed before the first resume, so that a StopAllOf called from the body finds it.
    Live().push_back(state);
    Resume(*state);
    return RoutineRef(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state) Kill(*state);
}

void RoutineScheduler::StopAllOf(const Entity& entity) {
    // An empty owner handle means the entity is gone; those leftovers are stopped too.
    KillWhere([&](const RoutineState& r) { return r.owner.Get() == &entity || !r.owner; });
}

void RoutineScheduler::StopAllOf(const Component& component) {
    KillWhere([&](const RoutineState& r) { return r.component.Get() == &component; });
}

void RoutineScheduler::StopInvokes(const Component& component, std::string_view name, bool all) {
    // Routines started without an invoke name are left alone even when `all` is set.
    KillWhere([&](const RoutineState& r) {
        return r.component.Get() == &component && !r.invokeName.empty() &&
               (all || r.invokeName == name);
    });
}

bool RoutineScheduler::IsInvoking(const Component& component, std::string_view name) {
    return std::any_of(Live().begin(), Live().end(), [&](const auto& r) {
        return !r->done && r->component.Get() == &component && r->invokeName == name;
    });
}

void RoutineScheduler::RunUpdatePass() {
    RunPass(false);
}
void RoutineScheduler::RunEndOfFramePass() {
    RunPass(true);
}

void RoutineScheduler::Clear() {
    // Finish is bypassed so that no parent resumes while everything is being torn down.
    auto live = std::exchange(Live(), {});
    for (auto& r : live) {
        r->parent.reset();
        r->done = true;
        if (r->handle) r->handle.destroy();
        r->handle = {};
    }
}

size_t RoutineScheduler::Count() {
    return Live().size();
}

}  // namespace detail

using Promise = Routine::promise_type;

void Promise::unhandled_exception() {
    try {
        // Rethrown only to read its message. Because nothing leaves this function, the coroutine
        // goes on to its final suspend point, where Resume sees it done and a waiting parent
        // continues.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

Promise::WaitAwaiter Promise::await_transform(WaitForSeconds w) {
    state->wait = detail::TimeNow().time + static_cast<double>(w.seconds);
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(WaitForSecondsRealtime w) {
    // Kept apart from `wait`, where a plain double already means a deadline in game time.
    state->realDeadline = detail::TimeNow().realtime + static_cast<double>(w.seconds);
    state->wait = w;
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(NextFrame) {
    // Awaited in frame 7 this stores 8, so another update pass in frame 7 would not resume it.
    state->wait = detail::TimeNow().frameCount + 1;
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(WaitFrames w) {
    if (w.count <= 0) return {!state->killed};
    state->wait = detail::TimeNow().frameCount + w.count;
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(WaitForEndOfFrame w) {
    state->wait = w;
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(WaitUntil w) {
    if (state->killed) return {false};
    // A condition that already holds, or an empty one, costs no frame.
    if (!w.condition || w.condition()) return {true};
    state->wait = std::move(w);
    return {false};
}

Promise::WaitAwaiter Promise::await_transform(Routine child) {
    Component* owner = state->component.Get();
    if (state->killed || owner == nullptr) return {false};
    // The child shares the parent's component, so stopping that component's routines ends both. It
    // runs at once and may be done before the parent starts to wait.
    const RoutineRef ref = detail::RoutineScheduler::Start(std::move(child), *owner);
    return await_transform(ref);
}

Promise::WaitAwaiter Promise::await_transform(const RoutineRef& other) {
    const auto& child = other.State();
    if (state->killed) return {false};
    if (!child || child->done) return {true};
    // There is one parent slot, so a second waiter replaces the first. The first still holds the
    // child in its own wait and goes on in a later update pass, when IsDue sees it done.
    child->parent = state->self;
    state->wait = child;
    return {false};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // Frees a frame that was not handed to Start; after Release the RoutineState owns it.
    if (handle_) handle_.destroy();
}

}  // namespace eng
