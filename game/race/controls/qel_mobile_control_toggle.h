#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Vrek {

// Chooses tilt or touch steering for the race from the option "TiltSteer": "True" switches the
// touch-controls rig "Tilt" on and shows the tilt layout's brake; anything else (or nothing
// stored) switches the rig off and shows the steering stick and the touch brake.
class QelMobileControlToggle : public eng::Component {
public:
    eng::Handle<eng::Entity> tiltBrake;
    eng::Handle<eng::Entity> touchBrake;
    eng::Handle<eng::Entity> touchJoystick;

    void Start() override;
};

}  // namespace Vrek
