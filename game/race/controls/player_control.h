#pragma once

#include "engine/core/component.h"

namespace Vrek {

// The race kit's player component on the player's car templates. It drives nothing itself (the
// car's own input does): it sets up the race's on-screen controls for its car and keeps the
// steering type they chose.
class PlayerControl : public eng::Component {
public:
    enum class MobileSteerType { TiltToSteer = 0, TouchSteer = 1 };

    MobileSteerType mobileSteerType = MobileSteerType::TouchSteer;

    // Sets up the on-screen controls, on the player's car only (a ghost copy is untagged).
    void Start() override;
    // Hands the car to the race's tow to the infield.
    void Respawn();
};

}  // namespace Vrek
