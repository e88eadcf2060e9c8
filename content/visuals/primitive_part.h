#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"

namespace eng {
class Entity;
class Transform;
}  // namespace eng

namespace content {

// A drawn piece of scenery: a child of `parent` in one of the built-in shapes, placed, turned and
// sized in the parent's space, on the parent's layer.
eng::Entity& PrimitivePart(eng::Transform& parent, std::string name, eng::PrimitiveType shape,
                           eng::Vec3 position, eng::Vec3 scale, eng::Handle<eng::Material> material,
                           eng::Vec3 euler = {});

}  // namespace content
