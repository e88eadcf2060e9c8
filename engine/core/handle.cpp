/*
 * Holds the pointer to the table that redirects copied handles, null unless a tree copy is under
 * way.
 */
#include "engine/core/handle.h"

namespace eng::detail {

RemapTable*& ActiveRemap() {
    static RemapTable* remap = nullptr;
    return remap;
}

void MapCopied(const Object& original, const Object& copy) {
    if (RemapTable* remap = ActiveRemap()) {
        (*remap)[original.Slot()] = SlotRef{copy.Slot(), copy.Generation()};
    }
}

}  // namespace eng::detail
