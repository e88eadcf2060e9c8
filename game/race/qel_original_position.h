#pragma once

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace Vrek {

// A scene object that a race can move (a prop knocked over): it remembers its pose from before
// its first frame, and a replay that starts over puts it back there.
class QelOriginalPosition : public eng::Component {
public:
    eng::Vec3 originalPos;
    eng::Quat originalRot;

    void Start() override;
    void ResetPosition();
};

}  // namespace Vrek
