/*
 * Builds two stands from primitives and sets eleven trophies on them, six left and five right,
 * running in table order from the far left to the far right. Each row of the table pairs a member
 * of the trophy room with the words of its plaque. BuildTrophyCabinet makes the stands, adds the
 * trophy room, then goes through the table: it builds a cup, hides it and stores it through the
 * row's member pointer. The trophy room must therefore exist before that loop.
 */
#include "content/menus/kit/kit_trophies.h"

#include <array>
#include <string>

#include <fmt/core.h>

#include "content/visuals/primitive_part.h"
#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/primitives.h"
#include "engine/render/text_anchor.h"
#include "engine/render/text_mesh.h"
#include "game/menus/kit/trophy_room.h"

namespace content {

namespace {

using eng::PrimitiveType;
using eng::Vec3;
using Trophy = eng::Handle<eng::Entity> Vrek::TrophyRoom::*;

constexpr eng::Color kGold{0.96f, 0.74f, 0.22f, 1};
constexpr eng::Color kSilverPlate{0.78f, 0.80f, 0.84f, 1};
// Two stands behind the turntable, either side of the car, seen past it from the garage's first
// view; the trophies on them twice their model's size.
constexpr float kStandZ = 7.5f;
constexpr float kStandHeight = 0.8f;
constexpr float kStandDepth = 1.2f;
constexpr float kTrophyScale = 2;
constexpr float kTrophySpacing = 1.25f;
// Where the trophies' slots begin, measured from the centre line. The stand itself begins at 4.2,
// because its box is 0.4 wider than its slots, 0.2 at each end.
constexpr float kStandInner = 4.4f;
// The first six rows of the table go left and the rest go right. Both stands' widths follow from
// this number and the table's size.
constexpr int kLeftShelf = 6;

// The trophies in the trophy room's order, with the plaque's words.
struct Title {
    // A pointer to member, so the table can be constant and name a field before any trophy room
    // exists.
    Trophy trophy;
    const char* plaque;
};
constexpr std::array<Title, 11> kTitles{{
    {&Vrek::TrophyRoom::rotoruaChampsTrophy, "ROTORUA"},
    {&Vrek::TrophyRoom::kihikihiChampsTrophy, "KIHIKIHI"},
    {&Vrek::TrophyRoom::palmyChampsTrophy, "PALMY"},
    {&Vrek::TrophyRoom::wanganuiChampsTrophy, "WANGANUI"},
    {&Vrek::TrophyRoom::gisborneChampsTrophy, "GISBORNE"},
    {&Vrek::TrophyRoom::wellingtonChampsTrophy, "WELLINGTON"},
    {&Vrek::TrophyRoom::northIslandChampsTrophy, "NORTH ISLAND"},
    {&Vrek::TrophyRoom::nzGrandPrixTrophy, "NZ GRAND PRIX"},
    {&Vrek::TrophyRoom::global248sTrophy, "GLOBAL 248S"},
    {&Vrek::TrophyRoom::world240sTrophy, "WORLD 240S"},
    {&Vrek::TrophyRoom::nzChampsTrophy, "NZ CHAMPS"},
}};

// A cup on a plinth, its foot on the shelf at the entity's origin, with a plaque under it.
eng::Entity& BuildTrophy(eng::Transform& cabinet, const std::string& name, Vec3 at,
                         const char* plaque) {
    eng::Entity& trophy = eng::Entity::Create(name, cabinet);
    trophy.GetTransform().SetLocalPosition(at);
    trophy.GetTransform().SetLocalScale(Vec3::One() * kTrophyScale);
    eng::Transform& t = trophy.GetTransform();
    const auto gold = SharedMaterial("TrophyGold", kGold, 0.9f);
    const auto plinth = SharedMaterial("TrophyPlinth", {0.08f, 0.08f, 0.10f, 1}, 0.5f);
    PrimitivePart(t, "Plinth", PrimitiveType::Box, {0, 0.09f, 0}, {0.42f, 0.18f, 0.42f}, plinth);
    PrimitivePart(t, "Foot", PrimitiveType::Cylinder, {0, 0.21f, 0}, {0.26f, 0.03f, 0.26f}, gold);
    PrimitivePart(t, "Stem", PrimitiveType::Cylinder, {0, 0.36f, 0}, {0.08f, 0.12f, 0.08f}, gold);
    PrimitivePart(t, "Cup", PrimitiveType::Sphere, {0, 0.62f, 0}, {0.40f, 0.36f, 0.40f}, gold);
    PrimitivePart(t, "Rim", PrimitiveType::Cylinder, {0, 0.78f, 0}, {0.36f, 0.02f, 0.36f}, gold);
    for (const float side : {-1.0f, 1.0f}) {
        PrimitivePart(t, side < 0 ? "HandleLeft" : "HandleRight", PrimitiveType::Sphere,
                      {side * 0.23f, 0.64f, 0}, {0.10f, 0.18f, 0.06f}, gold);
    }
    // On the stand's front, below the trophy.
    eng::Entity& label = eng::Entity::Create("Plaque", t);
    // The plaque is a child of the scaled trophy, so distances on the stand are divided by the
    // scale. Down: 0.8 / 2 / 2 = 0.2 here is 0.4 in the cabinet, the middle of the stand's front.
    // Forward: (0.6 + 0.01) / 2 = 0.305 here is 0.61, just clear of the front so the words do not
    // sink into it.
    label.GetTransform().SetLocalPosition(
        {0, -kStandHeight / 2 / kTrophyScale, -(kStandDepth / 2 + 0.01f) / kTrophyScale});
    auto& text = label.AddComponent<eng::TextMesh>();
    text.SetText(plaque);
    text.SetColor(kSilverPlate);
    text.SetFontSize(24);
    text.SetCharacterSize(0.04f);
    text.SetAnchor(eng::TextAnchor::MiddleCenter);
    return trophy;
}

}  // namespace

void BuildTrophyCabinet(eng::Transform& garage) {
    eng::Entity& cabinet = eng::Entity::Create("TrophyCabinet", garage);
    eng::Transform& c = cabinet.GetTransform();
    const auto stand = SharedMaterial("TrophyStand", {0.22f, 0.16f, 0.10f, 1}, 0.4f);
    // 1.25 x 6 = 7.5 on the left and 1.25 x 5 = 6.25 on the right.
    const float widths[2] = {kTrophySpacing * kLeftShelf,
                             kTrophySpacing * static_cast<float>(kTitles.size() - kLeftShelf)};
    for (const int side : {0, 1}) {
        // The left stand is centred at -(4.4 + 3.75) = -8.15 and the right one at 4.4 + 3.125 =
        // 7.525.
        const float centre = kStandInner + widths[side] / 2;
        PrimitivePart(c, side == 0 ? "StandLeft" : "StandRight", PrimitiveType::Box,
                      {side == 0 ? -centre : centre, kStandHeight / 2, kStandZ},
                      {widths[side] + 0.4f, kStandHeight, kStandDepth}, stand);
    }
    auto& room = cabinet.AddComponent<Vrek::TrophyRoom>();
    for (size_t i = 0; i < kTitles.size(); ++i) {
        const bool left = static_cast<int>(i) < kLeftShelf;
        // Slots count outward from the middle, so the left side is reversed: row 0 takes slot 5 at
        // the far end and row 5 takes slot 0, while row 6 starts the right side at slot 0.
        const float slot = left ? static_cast<float>(kLeftShelf - 1 - static_cast<int>(i))
                                : static_cast<float>(static_cast<int>(i) - kLeftShelf);
        // The half slot centres a trophy in its space: row 0 stands at -(4.4 + 1.25 x 5.5) =
        // -11.275, row 5 at -5.025 and row 6 at 5.025.
        const float x = (kStandInner + kTrophySpacing * (slot + 0.5f)) * (left ? -1.0f : 1.0f);
        eng::Entity& trophy = BuildTrophy(c, fmt::format("Trophy{}", i + 1),
                                          {x, kStandHeight, kStandZ}, kTitles[i].plaque);
        // Shown by the trophy room once its title is won.
        trophy.SetActive(false);
        room.*kTitles[i].trophy = &trophy;
    }
}

}  // namespace content
