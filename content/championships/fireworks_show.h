#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/math/vec3.h"

namespace content {

// Bursts of sparks over the ceremony, one every `interval` seconds somewhere in the box `spread`
// around the object, from the particle system on the same object.
class FireworksShow : public eng::Component {
public:
    float interval = 0.7f;
    eng::Vec3 spread{40, 8, 6};
    int sparks = 60;
    float burstSpeed = 6;

    void Update() override;

private:
    void Burst();

    struct Runtime {
        float untilNext = 0;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace content
