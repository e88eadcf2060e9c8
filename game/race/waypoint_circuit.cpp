/*
 * Samples a closed loop of nodes as a smooth curve, addressed by distance travelled. Waking copies
 * the node positions and the running straight-line distances into a cache, and the route queries
 * read only that cache, so a node moved later changes nothing until the cache is rebuilt. A query
 * wraps its distance onto the loop, finds the segment by binary search and blends the four points
 * around it.
 */
#include "game/race/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace Vrek {

namespace {

constexpr float kDirectionStep = 0.1f;
constexpr float kStillDistance = 0.00001f;

// At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through the nodes; p0 and
// p3 only shape the bend between them.
eng::Vec3 CatmullRom(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

WaypointCircuit::WaypointCircuit(std::vector<eng::Handle<eng::Transform>> nodes) {
    waypointList.items = std::move(nodes);
}

void WaypointCircuit::Awake() {
    waypointList.circuit = this;
    CachePositionsAndDistances();
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& nodes = waypointList.items;
    const int n = static_cast<int>(nodes.size());
    runtime_.numPoints = n;
    runtime_.length = 0;
    runtime_.points.clear();
    runtime_.distances.clear();
    if (n < 2) {
        eng::Log::Error("A race path needs at least two nodes");
        return;
    }
    float accumulated = 0;
    // Runs to n inclusive, so node 0 is stored again with the full loop length as its distance.
    // Four nodes on a square of side 10 give 0, 10, 20, 30, 40. A missing node is cached at the
    // origin and adds no length on either side.
    for (int i = 0; i <= n; ++i) {
        const eng::Transform* node = nodes[i % n].Get();
        const eng::Transform* next = nodes[(i + 1) % n].Get();
        runtime_.points.push_back(node != nullptr ? node->Position() : eng::Vec3{});
        runtime_.distances.push_back(accumulated);
        if (node != nullptr && next != nullptr)
            accumulated += eng::Vec3::Distance(node->Position(), next->Position());
    }
}

float WaypointCircuit::Length() {
    if (runtime_.length == 0 && !runtime_.distances.empty())
        runtime_.length = runtime_.distances.back();
    return runtime_.length;
}

eng::Vec3 WaypointCircuit::GetRoutePosition(float distance) {
    const float length = Length();
    if (runtime_.points.empty()) return {};
    if (length <= 0) return runtime_.points.front();
    const int n = runtime_.numPoints;
    // Taking off whole laps with floor also handles negative input: on a loop of 40, -5 becomes
    // 35. The clamp absorbs rounding at the ends.
    distance = std::clamp(distance - std::floor(distance / length) * length, 0.0f, length);
    // The first point at or past the distance: the distances only grow along the path.
    const auto first = runtime_.distances.begin();
    // Past the last node the search returns n, the closing segment. In the square, 35 gives point
    // 4, so the curve runs from node 3 to node 0 with t = 0.5. Distance 0 gives point 0, where
    // span is -30 and t is 1, which lands exactly on node 0.
    const int point = static_cast<int>(std::lower_bound(first, first + n, distance) - first);
    // Each index is below 2n: one subtraction wraps it, where a division costs far more.
    const auto wrap = [n](int i) { return i >= n ? i - n : i; };
    const int p1n = wrap(point - 1 + n);
    const int p2n = wrap(point);
    const int p0n = wrap(point - 2 + n);
    const int p3n = wrap(point + 1);
    const float span = runtime_.distances[point] - runtime_.distances[p1n];
    const float t =
        span == 0 ? 0.0f : std::clamp((distance - runtime_.distances[p1n]) / span, 0.0f, 1.0f);
    return CatmullRom(runtime_.points[p0n], runtime_.points[p1n], runtime_.points[p2n],
                      runtime_.points[p3n], t);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
    const eng::Vec3 position = GetRoutePosition(distance);
    // The heading is a short forward difference along the curve; since distances wrap, it also
    // holds just before the end of the loop.
    const eng::Vec3 ahead = GetRoutePosition(distance + kDirectionStep);
    const eng::Vec3 delta = ahead - position;
    const eng::Vec3 direction =
        delta.Magnitude() > kStillDistance ? delta / delta.Magnitude() : eng::Vec3{};
    return {position, direction};
}

}  // namespace Vrek
