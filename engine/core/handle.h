#pragma once

#include <cstdint>
#include <type_traits>
#include <unordered_map>

#include "engine/core/object.h"

namespace eng {

namespace detail {

struct SlotRef {
    uint32_t slot = 0;
    uint32_t generation = 0;
};

// While a tree is being copied, handles copied along with it are pointed at the copies.
using RemapTable = std::unordered_map<uint32_t, SlotRef>;
RemapTable*& ActiveRemap();
// An object copied along with the tree (a component's own material): handles to the original
// copied after this point at the copy.
void MapCopied(const Object& original, const Object& copy);

inline SlotRef Remapped(SlotRef ref) {
    const RemapTable* remap = ActiveRemap();
    if (remap == nullptr || ref.slot == 0) return ref;
    const auto it = remap->find(ref.slot);
    if (it == remap->end() || ObjectTable::GenerationOf(ref.slot) != ref.generation) return ref;
    return it->second;
}

}  // namespace detail

// A weak, generation-checked reference. Reads as empty once its target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    // Implicit, so `handle = nullptr` reads naturally and a pointer can be stored where a handle
    // is kept; a handle of a derived type converts up.
    Handle(std::nullptr_t) {}
    Handle(const T* target) {
        if (target != nullptr) ref_ = {target->Slot(), target->Generation()};
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : ref_(detail::Remapped(other.Ref())) {}
    Handle(const Handle& other) : ref_(detail::Remapped(other.ref_)) {}
    Handle& operator=(const Handle& other) {
        ref_ = detail::Remapped(other.ref_);
        return *this;
    }

    T* Get() const {
        // The handle was made from a T, so the slot's object is a T while the generation matches.
        return static_cast<T*>(detail::ObjectTable::Lookup(ref_.slot, ref_.generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const {
        return ref_.slot == other.ref_.slot && ref_.generation == other.ref_.generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { ref_ = {}; }
    detail::SlotRef Ref() const { return ref_; }

private:
    detail::SlotRef ref_;
};

// Narrows a handle to a derived type; empty when the target is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
    return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace eng
