/*
 * Attaches this object to the main camera once at start, if there is one.
 */
#include "game/vehicles/camera/mirror_script.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace Vrek {

void MirrorScript::Start() {
    if (eng::Camera* main = eng::Camera::Main()) GetTransform().SetParent(&main->GetTransform());
}

}  // namespace Vrek
