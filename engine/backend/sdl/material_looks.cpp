/*
 * Condenses a material into the few values the renderer needs and caches the result by instance
 * id. Get reads the material again only when its version differs; Collect drops entries whose
 * material has died, which ends the references Get returned for them.
 */
#include "engine/backend/sdl/material_looks.h"

#include <string>
#include <vector>

namespace eng {

MaterialLook MaterialLook::Of(const Material& m) {
    // The words are matched anywhere in the name and with case, so "Unlit/Transparent" is both
    // unlit and transparent. Properties the material lacks keep the defaults of MaterialLook.
    const std::string& shader = m.Shader();
    auto named = [&shader](const char* word) { return shader.find(word) != std::string::npos; };
    MaterialLook look;
    look.transparent = named("Transparent") || named("Fade") || named("Particles");
    look.unlit = named("Unlit");
    look.twoSided = m.HasProperty("_Cull") && m.GetFloat("_Cull") == 0.0f;
    look.emission = m.IsKeywordEnabled("_EMISSION");
    if (m.HasProperty("_Glossiness")) look.gloss = m.GetFloat("_Glossiness");
    look.color = m.GetColor();
    if (m.HasProperty("_EmissionColor")) look.emissionColor = m.GetColor("_EmissionColor");
    look.mainTexture = m.MainTexture();
    look.emissionMap = m.GetTexture("_EmissionMap");
    return look;
}

const MaterialLook& MaterialLooks::Get(const Material& material) {
    auto [it, fresh] = looks_.try_emplace(material.InstanceId());
    Entry& entry = it->second;
    if (fresh || entry.version != material.Version()) {
        entry.material = &material;
        entry.version = material.Version();
        entry.look = MaterialLook::Of(material);
    }
    return entry.look;
}

void MaterialLooks::Collect() {
    std::erase_if(looks_, [](const auto& entry) { return !entry.second.material; });
}

}  // namespace eng
