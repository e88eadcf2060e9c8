#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng {

// How the renderer draws a material, read from its shader name and properties once per version
// of the material instead of at every draw.
struct MaterialLook {
    bool transparent = false;  // a "Transparent", "Fade" or "Particles" shader: blended
    bool unlit = false;        // an "Unlit" shader
    bool twoSided = false;     // "_Cull" 0
    bool emission = false;     // the "_EMISSION" keyword
    float gloss = 0.3f;        // "_Glossiness"
    Color color = Color::White();
    Color emissionColor = Color::Black();
    Handle<Texture> mainTexture;
    Handle<Texture> emissionMap;

    static MaterialLook Of(const Material& material);
};

// The looks of the materials drawn, kept while their materials live.
class MaterialLooks {
public:
    const MaterialLook& Get(const Material& material);
    // Drops the looks of materials that died.
    void Collect();

private:
    struct Entry {
        Handle<Material> material;
        uint64_t version = 0;
        MaterialLook look;
    };
    std::unordered_map<uint64_t, Entry> looks_;
};

}  // namespace eng
