#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace Vrek {

class Statistics;

// The floating name tag above an AI car. Its texts and visibility come with the racer tags;
// the race sets `target` and calls Initialize.
class RacerName : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    eng::Handle<Statistics> target_stats;
    eng::Vec3 positionOffset{0, 1.5f, 0.5f};
    float visibleDistance = 30;

    void Initialize();
};

}  // namespace Vrek
