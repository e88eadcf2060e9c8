#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// A bit per layer; bit n set means layer n is included.
using LayerMask = uint32_t;

// The 32 named layers. Layer 0 is "Default" and layer 2 "Ignore Raycast"; content names the rest.
// Names and the collision matrix go back to these defaults on Engine::Reset.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr LayerMask kAll = 0xFFFFFFFFu;

    // An out-of-range index logs an error and changes nothing.
    static void SetName(int layer, std::string name);
    // The layer with that name, or -1 when none has it.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // 0 for an out-of-range layer.
    static constexpr LayerMask MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? LayerMask{1} << layer : 0;
    }
};

}  // namespace eng
