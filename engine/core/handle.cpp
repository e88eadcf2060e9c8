#include "engine/core/handle.h"

namespace eng::detail {

const RemapTable*& ActiveRemap() {
    static const RemapTable* remap = nullptr;
    return remap;
}

}  // namespace eng::detail
