/*
 * Follows one finger from press to release. Every way of losing it ends in LetGo, which clears the
 * finger before it calls Released, so an override already finds the control not held.
 */
#include "game/vehicles/input/hold_control.h"

#include "engine/ui/ui_pointer.h"

namespace Vrek {

void HoldControl::OnPointerDown(const eng::PointerEvent& event) {
    if (IsHeld()) return;
    runtime_.finger = event.pointerId;
    Pressed(event);
}

void HoldControl::OnPointerUp(const eng::PointerEvent& event) {
    if (event.pointerId == runtime_.finger) LetGo();
}

void HoldControl::OnDisable() {
    LetGo();
}

void HoldControl::Update() {
    if (!IsHeld()) return;
    if (!IsInteractable() || eng::UiPointer::PressedWidget(runtime_.finger) != this) LetGo();
}

void HoldControl::LetGo() {
    if (!IsHeld()) return;
    runtime_.finger = -1;
    Released();
}

}  // namespace Vrek
