#pragma once

#include "engine/core/copy_policy.h"
#include "engine/ui/selectable.h"

namespace Vrek {

// An on-screen control held by one finger at a time (any finger, so several controls can be
// held at once). It lets go when that finger lifts, when it no longer presses the control (the
// window lost it, or it was taken while the control could not answer), and when the control is
// hidden, switched off or made not interactable.
class HoldControl : public eng::Selectable {
public:
    bool IsHeld() const { return runtime_.finger >= 0; }
    int Finger() const { return runtime_.finger; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const eng::PointerEvent& event) override;
    void OnPointerUp(const eng::PointerEvent& event) override;

protected:
    // The finger took hold of the control, and let go of it.
    virtual void Pressed(const eng::PointerEvent&) {}
    virtual void Released() {}

private:
    void LetGo();

    struct Runtime {
        int finger = -1;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
