/*
 * Zooms the assigned camera by how far exactly two touches moved apart or together since their
 * last positions.
 */
#include "game/vehicles/camera/pinch_zoom.h"

#include <algorithm>

#include "engine/input/input.h"

namespace Vrek {

void PinchZoom::Update() {
    if (!camera || eng::Input::TouchCount() != 2) return;
    const eng::Touch* a = eng::Input::GetTouch(0);
    const eng::Touch* b = eng::Input::GetTouch(1);
    if (a == nullptr || b == nullptr) return;
    const float before =
        ((a->position - a->deltaPosition) - (b->position - b->deltaPosition)).Magnitude();
    const float now = (a->position - b->position).Magnitude();
    // Positive when the fingers close, which widens the view: from 200 apart to 180 gives 20,
    // adding 10 degrees at speed 0.5.
    const float change = before - now;
    if (camera->Orthographic()) {
        camera->SetOrthographicSize(
            std::max(camera->OrthographicSize() + change * orthoZoomSpeed, 0.1f));
    } else {
        camera->SetFieldOfView(
            std::clamp(camera->FieldOfView() + change * perspectiveZoomSpeed, 0.1f, 179.9f));
    }
}

}  // namespace Vrek
