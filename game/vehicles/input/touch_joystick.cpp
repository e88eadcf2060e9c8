/*
 * Turns the finger's place across the pad into a steering value and moves the knob to match. The
 * value is stored before the input manager is told, because the manager reads Horizontal during
 * that call.
 */
#include "game/vehicles/input/touch_joystick.h"

#include "engine/core/entity.h"
#include "engine/math/mathf.h"
#include "game/vehicles/input/input_manager.h"

namespace Vrek {

void TouchJoystick::Pressed(const eng::PointerEvent& event) {
    Follow(event.position);
}

void TouchJoystick::OnDrag(const eng::PointerEvent& event) {
    if (event.pointerId == Finger()) Follow(event.position);
}

void TouchJoystick::Released() {
    runtime_.horizontal = 0;
    if (eng::RectTransform* k = knob.Get()) k->SetAnchoredPosition({0, 0});
    InputManager::MobileInputChanged();
}

void TouchJoystick::Follow(eng::Vec2 screenPosition) {
    const eng::Rect pad = eng::RectTransform::ScreenRectOf(GetEntity());
    const float half = pad.width / 2;
    // On a pad 200 wide centred at x 300, a finger at 350 gives 0.5 and one at 450 gives 1; a pad
    // without width gives 0.
    const float value =
        half > 0 ? eng::Mathf::Clamp((screenPosition.x - pad.Center().x) / half, -1.0f, 1.0f) : 0;
    runtime_.horizontal = value;
    if (eng::RectTransform* k = knob.Get()) {
        // The knob moves in the pad's own units.
        const float scale = k->ScreenScale().x;
        k->SetAnchoredPosition({scale > 0 ? value * half / scale : 0, 0});
    }
    InputManager::MobileInputChanged();
}

}  // namespace Vrek
