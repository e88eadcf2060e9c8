/*
 * Has the input manager read the on-screen controls again at press and release, and passes clicks
 * to listeners.
 */
#include "game/vehicles/input/ui_button.h"

#include "game/vehicles/input/input_manager.h"

namespace Vrek {

void UIButton::Pressed(const eng::PointerEvent&) {
    InputManager::MobileInputChanged();
}

void UIButton::Released() {
    InputManager::MobileInputChanged();
}

void UIButton::OnPointerClick(const eng::PointerEvent&) {
    onClick_.Invoke();
}

}  // namespace Vrek
