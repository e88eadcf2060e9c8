/*
 * Passes a click on to the listeners, ignoring the pointer details.
 */
#include "engine/ui/button.h"

namespace eng {

void Button::OnPointerClick(const PointerEvent&) {
    onClick_.Invoke();
}

}  // namespace eng
