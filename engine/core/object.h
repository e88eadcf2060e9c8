#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Base of everything a handle can point at: entities, components and data assets. Each object
// owns one slot of the object table for its lifetime; the slot's generation changes when the
// object dies, so handles taken earlier read as empty instead of dangling.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }  // identity never changes on assignment
    virtual ~Object();

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    // Unique for the run; stays the same for the object's whole life.
    uint64_t InstanceId() const { return (uint64_t{generation_} << 32) | slot_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The table behind every handle. Slot 0 is never used, so a default handle is always empty.
class ObjectTable {
public:
    static std::vector<ObjectSlot>& Slots();
    // Every handle read comes here, so it reads the table without a call.
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        const std::vector<ObjectSlot>* slots = table_;
        if (slots == nullptr || slot == 0 || slot >= slots->size()) return nullptr;
        const ObjectSlot& s = (*slots)[slot];
        return s.generation == generation ? s.object : nullptr;
    }

    // Takes a free slot for an object that does not exist yet (used while copying trees, so
    // handles inside the copy can be pointed at objects before they are built).
    static uint32_t Reserve();
    // The next object constructed takes this reserved slot instead of a fresh one.
    static void UseReservedForNext(uint32_t slot);
    static uint32_t Acquire(Object* object, uint32_t& generation);
    static void Release(uint32_t slot);
    static uint32_t GenerationOf(uint32_t slot) { return Slots()[slot].generation; }

private:
    // Made on first use and never destroyed: objects held by other statics (asset registries,
    // caches) may die at exit after it would have, in any order.
    static constinit inline std::vector<ObjectSlot>* table_ = nullptr;
};

}  // namespace detail
}  // namespace eng
