#pragma once

namespace eng {
class Entity;
}

// What the menus' 3-D objects need of the pointer (the mouse, or the first finger).
namespace Vrek::menu_pointer {

// The mouse button or a finger is down.
bool Held();
// The first object a ray from the main camera through the pointer hits; null for none.
eng::Entity* EntityUnderPointer();
// `entity` is `root` or one of the objects below it.
bool IsBelow(const eng::Entity* entity, const eng::Entity& root);

}  // namespace Vrek::menu_pointer
