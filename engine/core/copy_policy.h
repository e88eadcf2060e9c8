#pragma once

// How a component is copied by Instantiate. Its copy constructor is the compiler's, so every
// member is copied: settings, and handles (re-pointed at the copies when they pointed inside the
// copied tree). A member that must not be copied that way says so by its type:
//  - NotCopied<Runtime>: the run-time state, gathered in one struct (a physics body, a play in
//    progress, a registration, listeners bound by code). The copy starts it from its defaults
//    and builds its own when it wakes.
//  - Owned<T>: an object the component owns alone (its own edited mesh or material). The copy
//    owns a copy of it, and handles copied along with the component point at that copy.
// So a setting added later is copied without anyone writing it down.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/handle.h"

namespace eng {

// T is a struct of the component's run-time members, reached as usual (`runtime_.body`). Never
// copy one as a value: the copy is empty by design.
template <class T>
struct NotCopied : T {
    static_assert(std::is_class_v<T>, "NotCopied holds a struct of run-time members");
    NotCopied() = default;
    NotCopied(const NotCopied&) : T() {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};

template <class T>
class Owned {
public:
    Owned() = default;
    // Implicit, so `own = nullptr` and `own = std::make_unique<T>(...)` read naturally.
    Owned(std::nullptr_t) {}
    Owned(std::unique_ptr<T> object) : object_(std::move(object)) {}
    Owned(const Owned& other)
        : object_(other.object_ != nullptr ? std::make_unique<T>(*other.object_) : nullptr) {
        if (object_ != nullptr) detail::MapCopied(*other.object_, *object_);
    }
    Owned& operator=(const Owned& other) {
        if (this != &other) *this = Owned(other);
        return *this;
    }
    Owned(Owned&&) noexcept = default;
    Owned& operator=(Owned&&) noexcept = default;
    ~Owned() = default;

    T* get() const { return object_.get(); }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }
    void reset() { object_.reset(); }

private:
    std::unique_ptr<T> object_;
};

}  // namespace eng
