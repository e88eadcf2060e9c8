#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vec3.h"

namespace eng {
class Rigidbody;
}

// A short history of a car's velocity: a sample every HistoricalPositionInterval seconds of game
// time, the last HistoricalPositionDuration seconds of them kept.
class VehicleAverageVelocity : public eng::Component {
public:
    eng::Handle<eng::Rigidbody> rb;
    float HistoricalPositionDuration = 1;
    float HistoricalPositionInterval = 0.1f;
    std::deque<eng::Vec3> HistoricalVelocities;
    float LastPositionTime = 0;
    int MaxQueueSize = 0;

    void Awake() override;
    void Update() override;

    // The mean of the samples kept; zero before the first.
    eng::Vec3 AverageVelocity() const;
};
