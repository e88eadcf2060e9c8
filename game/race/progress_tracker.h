#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "game/race/waypoint_circuit.h"

namespace Vrek {

class Statistics;

// Measures how far a car has come along the race path, works out its race completion and moves
// its look-ahead point, which the car's progress record and the AI steer by.
class ProgressTracker : public eng::Component {
public:
    ProgressTracker() = default;

    eng::Handle<WaypointCircuit> circuit;
    float lookAheadForTargetOffset = 20;
    float lookAheadForTargetFactor = 0.1f;
    float lookAheadForSpeedOffset = 20;
    float lookAheadForSpeedFactor = 0.5f;
    eng::Handle<eng::Transform> target;
    eng::Handle<Statistics> _statistics;
    float progressDistance = 0;
    float raceCompletion = 0;
    eng::Vec3 lastPosition{};
    float speed = 0;
    WaypointCircuit::RoutePoint progressPoint{};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Completion in percent, two decimals, from the car's record and progress.
    float ComputeRaceCompletion(Statistics& stats) const;

private:
    void MoveTarget();
    void FollowCar();
};

}  // namespace Vrek
