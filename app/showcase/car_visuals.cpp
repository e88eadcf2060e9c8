/*
 * Builds a simple car out of boxes and cylinders, hung under the nodes a car instance already has.
 * DressCar takes the sizes from the sheet and AddPart makes the entities. Materials are looked up
 * by name, so cars share glass and tyres, and cars of the same paint share that too.
 */
#include "app/showcase/car_visuals.h"

#include <fmt/format.h>

#include "app/showcase/showcase_materials.h"
#include "content/cars/car_sheet.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace app {

namespace {

constexpr eng::Color kGlass{0.10f, 0.12f, 0.16f, 1};
constexpr eng::Color kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr float kTyreWidth = 0.26f;

void AddPart(eng::Transform& parent, const char* name, eng::PrimitiveType shape, eng::Vec3 position,
             eng::Vec3 scale, eng::Handle<eng::Material> material, eng::Vec3 euler = {}) {
    eng::Entity& part = eng::Entity::Create(name, parent);
    // The part takes its parent's layer, so it is treated as the car is wherever layers are told
    // apart.
    part.SetLayer(parent.GetEntity().Layer());
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalEulerAngles(euler);
    part.GetTransform().SetLocalScale(scale);
    part.AddComponent<eng::MeshFilter>(eng::Primitives::Get(shape));
    part.AddComponent<eng::MeshRenderer>(material);
}

}  // namespace

void DressCar(eng::Entity& car, const content::CarSheet& sheet, eng::Color paint) {
    // The colour is part of the name because ShowcaseMaterial ignores `color` once the name
    // exists. Red {0.84, 0.14, 0.11} becomes `Paintd6231c`.
    const auto painted = ShowcaseMaterial(
        fmt::format("Paint{:02x}{:02x}{:02x}", static_cast<int>(paint.r * 255),
                    static_cast<int>(paint.g * 255), static_cast<int>(paint.b * 255)),
        paint, 0.7f);
    if (eng::Transform* body = car.GetTransform().Find("Body")) {
        // The shell takes 55% of the height and the cabin the rest. With a height of 1 and a
        // clearance of 0.2, the shell spans 0.2 to 0.75 and the cabin 0.75 to 1.2.
        const float lower = sheet.bodyHeight * 0.55f;
        AddPart(*body, "Shell", eng::PrimitiveType::Box, {0, sheet.groundClearance + lower / 2, 0},
                {sheet.width, lower, sheet.length}, painted);
        AddPart(
            *body, "Cabin", eng::PrimitiveType::Box,
            {0, sheet.groundClearance + lower + (sheet.bodyHeight - lower) / 2, -0.1f * sheet.length},
            {sheet.width * 0.86f, sheet.bodyHeight - lower, sheet.length * 0.48f},
            ShowcaseMaterial("Glass", kGlass, 0.9f));
    }
    for (const char* wheel : {"WheelLF", "WheelRF", "WheelLB", "WheelRB"}) {
        eng::Transform* visual = car.GetTransform().Find(fmt::format("{}/Visual", wheel));
        if (visual == nullptr) continue;
        // The cylinder stands along Y; laid on its side it rolls about X.
        const float d = sheet.wheelRadius * 2;
        // Half the width goes into Y, which suits a cylinder mesh two units tall; X and Z take the
        // full diameter.
        AddPart(*visual, "Tyre", eng::PrimitiveType::Cylinder, {}, {d, kTyreWidth / 2, d},
                ShowcaseMaterial("Tyre", kTyre, 0.1f), {0, 0, 90});
    }
}

}  // namespace app
