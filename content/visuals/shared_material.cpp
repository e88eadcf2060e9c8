/*
 * Caches materials in the asset registry, with the name as the whole key; the glow variant goes
 * through the plain one and then adds emission.
 */
#include "content/visuals/shared_material.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"

namespace content {

eng::Handle<eng::Material> SharedMaterial(std::string_view name, eng::Color color, float glossiness,
                                          bool twoSided) {
    const std::string path = fmt::format("Materials/Looks/{}", name);
    // A later call with another colour, glossiness or twoSided gets the first material unchanged.
    if (eng::Assets::HasData(path)) return eng::Assets::Load<eng::Material>(path);
    auto& material = eng::Assets::CreateData<eng::Material>(path, std::string(name));
    material.SetColor(color);
    material.SetFloat("_Glossiness", glossiness);
    // Track strips are built for the physics, wound either way; they are drawn from both sides.
    if (twoSided) material.SetFloat("_Cull", 0);
    return &material;
}

eng::Handle<eng::Material> SharedGlowMaterial(std::string_view name, eng::Color color) {
    const eng::Handle<eng::Material> material = SharedMaterial(name, color, 0.5f);
    // The keyword doubles as a mark that the glow is set, so later calls leave the emission colour
    // alone.
    if (!material->IsKeywordEnabled("_EMISSION")) {
        material->EnableKeyword("_EMISSION");
        material->SetColor("_EmissionColor", color);
    }
    return material;
}

}  // namespace content
