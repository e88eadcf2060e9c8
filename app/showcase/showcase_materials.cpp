#include "app/showcase/showcase_materials.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"

namespace app {

eng::Handle<eng::Material> ShowcaseMaterial(std::string_view name, eng::Color color,
                                            float glossiness, bool twoSided) {
    const std::string path = fmt::format("Materials/Showcase/{}", name);
    if (eng::Assets::HasData(path)) return eng::Assets::Load<eng::Material>(path);
    auto& material = eng::Assets::CreateData<eng::Material>(path, std::string(name));
    material.SetColor(color);
    material.SetFloat("_Glossiness", glossiness);
    // Track strips are built for the physics, wound either way; they are drawn from both sides.
    if (twoSided) material.SetFloat("_Cull", 0);
    return &material;
}

}  // namespace app
