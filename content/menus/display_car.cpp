/*
 * Copies the visible part of a car template into a new entity. CopyDrawn walks the tree and
 * carries over names, local transforms, mesh filters and mesh renderers, and leaves every other
 * component behind. VisualDrop corrects the height of the wheel models on the way.
 */
#include "content/menus/display_car.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

// A wheel hangs at its rest height in the template; its visual drops to where the tyre meets the
// ground, as the suspension puts it when the car stands still.
float VisualDrop(const eng::Transform& node) {
    const eng::Transform* wheelNode = node.Parent();
    if (wheelNode == nullptr || node.GetEntity().Name() != "Visual") return 0;
    const auto* wheel = wheelNode->GetEntity().GetComponent<Dravo::VehicleWheel>();
    // A wheel at height 0.5 with radius 0.33 gives a drop of 0.17, which leaves the model's centre
    // one radius above the ground.
    return wheel != nullptr ? wheelNode->LocalPosition().y - wheel->radius : 0;
}

void CopyDrawn(const eng::Transform& from, eng::Transform& to) {
    // Nodes without a mesh are copied too, since their children's places are relative to them.
    // Components on the template's root are not looked at.
    for (const eng::Transform* child : from.Children()) {
        eng::Entity& copy = eng::Entity::Create(child->GetEntity().Name(), to);
        eng::Transform& node = copy.GetTransform();
        node.SetLocalPosition(child->LocalPosition() - eng::Vec3{0, VisualDrop(*child), 0});
        node.SetLocalRotation(child->LocalRotation());
        node.SetLocalScale(child->LocalScale());
        if (const auto* filter = child->GetEntity().GetComponent<eng::MeshFilter>())
            copy.AddComponent<eng::MeshFilter>(*filter);
        if (const auto* renderer = child->GetEntity().GetComponent<eng::MeshRenderer>())
            copy.AddComponent<eng::MeshRenderer>(*renderer);
        CopyDrawn(*child, node);
    }
}

}  // namespace

eng::Entity& BuildDisplayCar(const eng::Entity& carTemplate, std::string name,
                             eng::Transform& parent) {
    eng::Entity& car = eng::Entity::Create(std::move(name), parent);
    CopyDrawn(carTemplate.GetTransform(), car.GetTransform());
    return car;
}

}  // namespace content
