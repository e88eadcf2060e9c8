#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace Vrek {

// The pointer above a car: a marker that follows its target car.
class RacerPointer : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    eng::Vec3 offset{0, 3, 0};

    void LateUpdate() override;
};

}  // namespace Vrek
