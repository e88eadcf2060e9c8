/*
 * Looks up and changes layer names in the shared physics settings, checking each index before it
 * reaches the array.
 */
#include "engine/physics/layers.h"

#include <fmt/core.h>

#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"

namespace eng {

namespace {
bool InRange(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
    if (!InRange(layer)) {
        Log::Error(fmt::format("Layer {} is out of range 0..31; cannot name it '{}'", layer, name));
        return;
    }
    detail::Settings().names[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers have empty names, so an empty search would otherwise match the first of
    // those.
    if (name.empty()) return -1;
    const auto& names = detail::Settings().names;
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return InRange(layer) ? detail::Settings().names[static_cast<size_t>(layer)] : kNone;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    // An unknown name gives -1, which MaskOf turns into 0. Names of layers 0 and 2 give 1 | 4 = 5.
    LayerMask mask = 0;
    for (const std::string_view name : names)
        mask |= MaskOf(NameToLayer(name));
    return mask;
}

}  // namespace eng
