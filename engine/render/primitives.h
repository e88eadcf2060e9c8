#pragma once

#include "engine/core/handle.h"
#include "engine/render/mesh.h"

namespace eng {

enum class PrimitiveType { Box, Sphere, Cylinder, Plane, Quad };

// Built-in shapes, centred on the origin: a unit box; a sphere of diameter 1; a cylinder of
// diameter 1 and height 2 along Y; a 10 x 10 plane in XZ facing up; a 1 x 1 quad in XY facing -Z
// (towards a camera looking along +Z).
class Primitives {
public:
    // The run's shared mesh of that shape (stored under "Meshes/Primitives/<shape>"). Edit a copy,
    // not this one: every renderer of the shape shares it.
    static Handle<Mesh> Get(PrimitiveType type);
    // A fresh mesh of that shape, to own or to register.
    static Mesh Build(PrimitiveType type);
};

}  // namespace eng
