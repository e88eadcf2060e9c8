#pragma once

#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/vec2.h"
#include "engine/ui/rect_transform.h"
#include "game/vehicles/input/hold_control.h"

namespace Vrek {

// The on-screen steering stick: a finger pressed on it and moved left or right steers, full at
// the edge of its pad, and it springs back to the middle when let go. `knob` follows the finger.
class TouchJoystick : public HoldControl {
public:
    eng::Handle<eng::RectTransform> knob;

    // -1 (left) to 1 (right).
    float Horizontal() const { return runtime_.horizontal; }

    void OnDrag(const eng::PointerEvent& event) override;

protected:
    void Pressed(const eng::PointerEvent& event) override;
    void Released() override;

private:
    void Follow(eng::Vec2 screenPosition);

    struct Runtime {
        float horizontal = 0;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
