#pragma once

#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {
class Entity;
class Transform;
}  // namespace eng

namespace content {

// A bright paint that is always the same for the same key (a team code or a car name), and
// differs between neighbouring keys: "A" is red, "B" blue, "C" green-yellow, and so on round the
// colour wheel.
eng::Color StablePaint(std::string_view key);

// What a car wears: the shell's material, and when set the material of a rim on each tyre.
struct CarLook {
    eng::Handle<eng::Material> body;
    eng::Handle<eng::Material> rims;
};

// Gives a car (template or instance) a painted "Shell" with a glass "Cabin" over its "Body" box
// collider and a tyre on each wheel's visual, sized from the wheel; all on the car's layer. A
// paint is a material that every car of that colour shares. The shell and the cabin are meshes
// fine enough to dent.
void DressCar(eng::Entity& car, eng::Color paint);
void DressCar(eng::Entity& car, const CarLook& look);

// A vertex about every this many metres over the faces of a dentable box.
inline constexpr float kDentSpacing = 0.2f;
// A box of `size` centred on the origin, its faces gridded at kDentSpacing; one shared mesh per
// size for the run (a car dents its own copy).
eng::Handle<eng::Mesh> DentableBox(eng::Vec3 size);

// The width of every tyre.
inline constexpr float kTyreWidth = 0.26f;
// A tyre of that radius centred on `parent`, rolling about its X axis.
void AddTyre(eng::Transform& parent, float radius);

}  // namespace content
