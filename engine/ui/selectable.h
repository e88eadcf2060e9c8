#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"

namespace eng {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels from the bottom-left corner
    Vec2 pressPosition;  // where this press began
    Vec2 delta;          // since the last event of this press
};

// Base of the widgets the pointer works (buttons, toggles, sliders, drop-downs, input fields).
// The pointer router finds a widget by walking up from the drawn graphic under the pointer to the
// first enabled Selectable; one that is not interactable takes the pointer and ignores it.
class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, enabled and on an active entity.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

    // Called by the pointer router only while the widget is interactable.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // A press and release over the same widget.
    virtual void OnPointerClick(const PointerEvent&) {}
    // Keyboard focus came or went (input fields).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual bool TakesFocus() const { return false; }

private:
    bool interactable_ = true;
};

}  // namespace eng
