#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace Vrek {

// The race path: a closed loop of nodes smoothed into a Catmull-Rom curve, cached when created.
// Distances along it wrap round the loop.
class WaypointCircuit : public eng::Component {
public:
    struct RoutePoint {
        eng::Vec3 position;
        eng::Vec3 direction;  // unit length, or zero where the curve stands still
    };
    struct WaypointList {
        eng::Handle<WaypointCircuit> circuit;
        std::vector<eng::Handle<eng::Transform>> items;  // in path order
    };

    WaypointCircuit() = default;
    explicit WaypointCircuit(std::vector<eng::Handle<eng::Transform>> nodes);

    WaypointList waypointList;

    void Awake() override;

    // Node positions and the running distances, from the nodes as they stand now.
    void CachePositionsAndDistances();

    const std::vector<eng::Handle<eng::Transform>>& Waypoints() const { return waypointList.items; }
    int NumPoints() const { return runtime_.numPoints; }
    float Length();
    RoutePoint GetRoutePoint(float distance);
    eng::Vec3 GetRoutePosition(float distance);

private:
    // Worked out from the nodes when the circuit wakes.
    struct Runtime {
        std::vector<float> distances;
        std::vector<eng::Vec3> points;
        int numPoints = 0;
        float length = 0;
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Vrek
