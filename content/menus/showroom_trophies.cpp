/*
 * Builds one showroom trophy from primitive parts under a single entity placed on its plinth, and
 * hands it back switched off.
 */
#include "content/menus/showroom_parts.h"
#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"

namespace content::showroom {

using eng::PrimitiveType;
using eng::Vec3;

// A cup on a block: gold for superstock titles, silver for the derby. Hidden until its title is
// won (the menu's trophy list shows it).
eng::Entity& BuildTrophy(eng::Transform& parent, std::string name, Vec3 plinthTop, bool derby) {
    eng::Entity& trophy = eng::Entity::Create(std::move(name), parent);
    trophy.GetTransform().SetPosition(plinthTop);
    eng::Transform& at = trophy.GetTransform();
    const auto metal = derby ? SharedMaterial("TrophySilver", {0.82f, 0.84f, 0.88f, 1}, 0.95f)
                             : SharedMaterial("TrophyGold", kGold, 0.95f);
    // The block is 0.12 high and centred at 0.06, so its base rests on the plinth top. With
    // cylinder heights read as half-heights, the foot spans 0.12 to 0.16 and the stem 0.16 to
    // 0.32, so moving one part means moving those above it.
    PrimitivePart(at, "Block", PrimitiveType::Box, {0, 0.06f, 0}, {0.32f, 0.12f, 0.32f},
                  SharedMaterial("TrophyBlock", kDark, 0.6f));
    PrimitivePart(at, "Foot", PrimitiveType::Cylinder, {0, 0.14f, 0}, {0.2f, 0.02f, 0.2f}, metal);
    PrimitivePart(at, "Stem", PrimitiveType::Cylinder, {0, 0.24f, 0}, {0.06f, 0.08f, 0.06f}, metal);
    PrimitivePart(at, "Bowl", PrimitiveType::Sphere, {0, 0.42f, 0}, {0.3f, 0.26f, 0.3f}, metal);
    PrimitivePart(at, "Rim", PrimitiveType::Cylinder, {0, 0.53f, 0}, {0.3f, 0.02f, 0.3f}, metal);
    // The sign mirrors the handle: x is -0.18 for the left one and 0.18 for the right.
    for (const float side : {-1.0f, 1.0f}) {
        PrimitivePart(at, side < 0 ? "LeftHandle" : "RightHandle", PrimitiveType::Box,
                      {side * 0.18f, 0.44f, 0}, {0.05f, 0.16f, 0.03f}, metal);
    }
    trophy.SetActive(false);
    return trophy;
}

}  // namespace content::showroom
