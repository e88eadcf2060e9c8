/*
 * Gives each object a slot in a shared table when it is constructed and takes the slot back when
 * it is destroyed. Release raises the slot's generation, so a slot and generation pair taken
 * earlier no longer matches in Lookup even after the slot is reused.
 */
#include "engine/core/object.h"

namespace eng {
namespace detail {
namespace {

// Never destroyed, like the table.
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}

// 0 means nothing is reserved, which works because slot 0 is not handed out.
uint32_t& PendingReserved() {
    static uint32_t slot = 0;
    return slot;
}

uint32_t TakeFreeSlot() {
    std::vector<uint32_t>& free = FreeSlots();
    if (!free.empty()) {
        const uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    std::vector<ObjectSlot>& slots = ObjectTable::Slots();
    slots.push_back({});
    return static_cast<uint32_t>(slots.size() - 1);
}

}  // namespace

std::vector<ObjectSlot>& ObjectTable::Slots() {
    if (table_ == nullptr) table_ = new std::vector<ObjectSlot>(1);
    return *table_;
}

uint32_t ObjectTable::Reserve() {
    return TakeFreeSlot();
}

void ObjectTable::UseReservedForNext(uint32_t slot) {
    PendingReserved() = slot;
}

uint32_t ObjectTable::Acquire(Object* object, uint32_t& generation) {
    uint32_t slot = PendingReserved();
    if (slot != 0) {
        PendingReserved() = 0;
    } else {
        slot = TakeFreeSlot();
    }
    // Look the slot up only now: TakeFreeSlot may grow the vector and move its entries.
    ObjectSlot& s = Slots()[slot];
    s.object = object;
    generation = s.generation;
    return slot;
}

void ObjectTable::Release(uint32_t slot) {
    ObjectSlot& s = Slots()[slot];
    s.object = nullptr;
    ++s.generation;
    // After 4294967295 the counter wraps to 0 and is moved on to 1.
    if (s.generation == 0) s.generation = 1;
    FreeSlots().push_back(slot);
}

}  // namespace detail

Object::Object() {
    slot_ = detail::ObjectTable::Acquire(this, generation_);
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    detail::ObjectTable::Release(slot_);
}

}  // namespace eng
