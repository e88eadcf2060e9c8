#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

class PlayerControl;
class UIButton;

// The race's on-screen driving controls: the touch or the tilt layout by the option
// "MobileControlType" ("Touch" stored when missing), and every active button below it wired by
// its action: the driving buttons and the stick to the input bindings' mobile input, the camera
// button to the player camera, the pause button to the HUD, the respawn button to the car.
class MobileControlManager : public eng::Component {
public:
    static eng::Handle<MobileControlManager> instance;

    eng::Handle<PlayerControl> playerControl;
    eng::Handle<eng::Entity> touchPanel;
    eng::Handle<eng::Entity> tiltPanel;

    void Awake() override;

    // The player's car hands itself over before its first frame.
    void UpdateControls(PlayerControl& control);
    // Wires the buttons; wiring again replaces what was wired, never adds to it.
    void SetMobileUiButtons();

private:
    void Wire(UIButton& button);
    // Active itself and in every object up to the manager's (whether or not the manager shows).
    bool ActiveBelowManager(const eng::Entity& entity) const;
};

}  // namespace Vrek
