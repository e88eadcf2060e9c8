/*
 * Builds one visible shape as a child entity that carries only a mesh filter and a renderer, with
 * no collider, so it adds nothing for the physics to hit.
 */
#include "content/visuals/primitive_part.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace content {

eng::Entity& PrimitivePart(eng::Transform& parent, std::string name, eng::PrimitiveType shape,
                           eng::Vec3 position, eng::Vec3 scale, eng::Handle<eng::Material> material,
                           eng::Vec3 euler) {
    eng::Entity& part = eng::Entity::Create(std::move(name), parent);
    // Copied once, at creation: a later change of the parent's layer does not reach the part
    // through this code.
    part.SetLayer(parent.GetEntity().Layer());
    eng::Transform& t = part.GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
    part.AddComponent<eng::MeshFilter>(eng::Primitives::Get(shape));
    part.AddComponent<eng::MeshRenderer>(material);
    return part;
}

}  // namespace content
