#include "content/visuals/car_dressing.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "content/visuals/shared_material.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

using eng::Vec3;

constexpr eng::Color kGlass{0.10f, 0.12f, 0.16f, 1};
constexpr eng::Color kTyre{0.07f, 0.07f, 0.08f, 1};
constexpr float kShellShare = 0.55f;  // of the body's height; the cabin takes the rest
constexpr float kRimShare = 0.62f;    // of the tyre's diameter
constexpr double kGoldenRatio = 0.6180339887498949;

void AddPart(eng::Transform& parent, const char* name, eng::PrimitiveType shape, Vec3 position,
             Vec3 scale, eng::Handle<eng::Material> material, Vec3 euler = {}) {
    eng::Entity& part = eng::Entity::Create(name, parent);
    part.SetLayer(parent.GetEntity().Layer());
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalEulerAngles(euler);
    part.GetTransform().SetLocalScale(scale);
    part.AddComponent<eng::MeshFilter>(eng::Primitives::Get(shape));
    part.AddComponent<eng::MeshRenderer>(material);
}

eng::Handle<eng::Material> PaintMaterial(eng::Color paint) {
    const eng::Rgba8 c = paint.ToRGBA8();
    return SharedMaterial(fmt::format("Paint{:02x}{:02x}{:02x}", c.r, c.g, c.b), paint, 0.7f);
}

void DressBody(eng::Transform& body, const eng::BoxCollider& box,
               const eng::Handle<eng::Material>& paint) {
    const Vec3 size = box.Size();
    const float floor = box.Centre().y - size.y / 2;
    const float lower = size.y * kShellShare;
    const float upper = size.y - lower;
    AddPart(body, "Shell", eng::PrimitiveType::Box,
            {box.Centre().x, floor + lower / 2, box.Centre().z}, {size.x, lower, size.z}, paint);
    AddPart(body, "Cabin", eng::PrimitiveType::Box,
            {box.Centre().x, floor + lower + upper / 2, box.Centre().z - 0.1f * size.z},
            {size.x * 0.86f, upper, size.z * 0.48f}, SharedMaterial("Glass", kGlass, 0.9f));
}

// A disc a little wider than the tyre, so it shows on both sides of the wheel.
void AddRim(eng::Transform& parent, float radius, const eng::Handle<eng::Material>& material) {
    const float d = radius * 2 * kRimShare;
    AddPart(parent, "Rim", eng::PrimitiveType::Cylinder, {}, {d, kTyreWidth / 2 + 0.01f, d},
            material, {0, 0, 90});
}

}  // namespace

eng::Color StablePaint(std::string_view key) {
    uint32_t n = 0;
    for (const char c : key)
        n = n * 31 + static_cast<unsigned char>(c);
    // Counted from 'A', so one-letter codes step round the wheel by the golden ratio.
    const double turns = static_cast<double>(n - 'A') * kGoldenRatio;
    const auto hue = static_cast<float>(turns - std::floor(turns));
    return eng::Color::HSVToRGB(hue, 0.8f, 0.85f);
}

void DressCar(eng::Entity& car, eng::Color paint) {
    DressCar(car, CarLook{PaintMaterial(paint), {}});
}

void DressCar(eng::Entity& car, const CarLook& look) {
    if (eng::Transform* body = car.GetTransform().Find("Body")) {
        if (const auto* box = body->GetEntity().GetComponent<eng::BoxCollider>())
            DressBody(*body, *box, look.body);
    }
    for (const Dravo::VehicleWheel* wheel :
         car.GetComponentsInChildren<Dravo::VehicleWheel>(true)) {
        eng::Transform* visual = wheel->visual.Get();
        if (visual == nullptr) continue;
        AddTyre(*visual, wheel->radius);
        if (look.rims) AddRim(*visual, wheel->radius, look.rims);
    }
}

void AddTyre(eng::Transform& parent, float radius) {
    // The cylinder stands along Y; laid on its side it rolls about X.
    const float d = radius * 2;
    AddPart(parent, "Tyre", eng::PrimitiveType::Cylinder, {}, {d, kTyreWidth / 2, d},
            SharedMaterial("Tyre", kTyre, 0.1f), {0, 0, 90});
}

}  // namespace content
