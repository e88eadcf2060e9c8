/*
 * Finds the 3-D object under the pointer with a physics ray and tests ancestry by walking up the
 * parents. A ray that hits nothing gives null, which the ancestry test accepts and answers with
 * false.
 */
#include "game/menus/menu_pointer.h"

#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace Vrek::menu_pointer {

bool Held() {
    return eng::Input::GetKey(eng::Key::Mouse0) || eng::Input::TouchCount() > 0;
}

eng::Entity* EntityUnderPointer() {
    const eng::Camera* camera = eng::Camera::Main();
    if (camera == nullptr) return nullptr;
    const eng::Ray ray = camera->ScreenPointToRay(eng::Input::PrimaryPointerPosition());
    eng::RaycastHit hit;
    return eng::Physics::Raycast(ray.origin, ray.direction, hit) ? hit.entity : nullptr;
}

bool IsBelow(const eng::Entity* entity, const eng::Entity& root) {
    for (const eng::Transform* node = entity != nullptr ? &entity->GetTransform() : nullptr;
         node != nullptr; node = node->Parent()) {
        // Compared by address, so another object with the same name does not match.
        if (&node->GetEntity() == &root) return true;
    }
    return false;
}

}  // namespace Vrek::menu_pointer
