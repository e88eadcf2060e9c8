#pragma once

#include "engine/ui/ui_event.h"
#include "game/vehicles/input/hold_control.h"

namespace Vrek {

// One of the race's on-screen driving buttons: held, it reads 1 in the input bindings' mobile
// input it was wired to; a press and release on it is a click.
class UIButton : public HoldControl {
public:
    enum class ButtonAction {
        Accelerate = 0,
        Brake = 1,
        Handbrake = 2,
        SteerLeft = 3,
        SteerRight = 4,
        Nitro = 5,
        SwitchCamera = 6,
        Respawn = 7,
        Pause = 8,
    };

    ButtonAction buttonAction = ButtonAction::Accelerate;

    float Value() const { return IsHeld() ? 1.0f : 0.0f; }
    eng::UiEvent<>& OnClick() { return onClick_; }

    void OnPointerClick(const eng::PointerEvent& event) override;

protected:
    void Pressed(const eng::PointerEvent& event) override;
    void Released() override;

private:
    eng::UiEvent<> onClick_;
};

}  // namespace Vrek
