#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

// Runs its click listeners when the user clicks it while it is interactable.
class Button final : public Selectable {
public:
    UiEvent<>& OnClick() { return onClick_; }
    void OnPointerClick(const PointerEvent&) override;

private:
    UiEvent<> onClick_;
};

}  // namespace eng
