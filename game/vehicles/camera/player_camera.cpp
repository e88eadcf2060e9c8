/*
 * Runs the shared views as a component: input is read in the update, and the view drawn in the
 * late update, once the cars' updates have run.
 */
#include "game/vehicles/camera/player_camera.h"

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace Vrek {

void PlayerCamera::Start() {
    index = -1;
    if (auto* camera = GetComponent<eng::Camera>()) camera->SetDepth(-1);
}

void PlayerCamera::Update() {
    if (!target) FindTarget();
    ReadInput();
}

void PlayerCamera::LateUpdate() {
    DrawView(GetTransform(), GetComponent<eng::Camera>(), eng::Time::DeltaTime());
}

}  // namespace Vrek
