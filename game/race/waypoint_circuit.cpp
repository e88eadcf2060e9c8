#include "game/race/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace Vrek {

namespace {

constexpr float kDirectionStep = 0.1f;
constexpr float kStillDistance = 0.00001f;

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

WaypointCircuit::WaypointCircuit(const WaypointCircuit& other)
    : eng::Component(other), waypointList(other.waypointList) {}

void WaypointCircuit::Awake() {
    waypointList.circuit = this;
    CachePositionsAndDistances();
}

void WaypointCircuit::CachePositionsAndDistances() {
    const auto& nodes = waypointList.items;
    const int n = static_cast<int>(nodes.size());
    numPoints_ = n;
    length_ = 0;
    points_.clear();
    distances_.clear();
    if (n < 2) {
        eng::Log::Error("A race path needs at least two nodes");
        return;
    }
    float accumulated = 0;
    for (int i = 0; i <= n; ++i) {
        const eng::Transform* node = nodes[i % n].Get();
        const eng::Transform* next = nodes[(i + 1) % n].Get();
        points_.push_back(node != nullptr ? node->Position() : eng::Vec3{});
        distances_.push_back(accumulated);
        if (node != nullptr && next != nullptr)
            accumulated += eng::Vec3::Distance(node->Position(), next->Position());
    }
}

float WaypointCircuit::Length() {
    if (length_ == 0 && !distances_.empty()) length_ = distances_.back();
    return length_;
}

eng::Vec3 WaypointCircuit::GetRoutePosition(float distance) {
    const float length = Length();
    if (points_.empty()) return {};
    if (length <= 0) return points_.front();
    const int n = numPoints_;
    distance = std::clamp(distance - std::floor(distance / length) * length, 0.0f, length);
    int point = 0;
    while (point < n && distances_[point] < distance)
        ++point;
    const int p1n = (point - 1 + n) % n;
    const int p2n = point % n;
    const int p0n = (point - 2 + n) % n;
    const int p3n = (point + 1) % n;
    const float span = distances_[point] - distances_[p1n];
    const float t = span == 0 ? 0.0f : std::clamp((distance - distances_[p1n]) / span, 0.0f, 1.0f);
    return CatmullRom(points_[p0n], points_[p1n], points_[p2n], points_[p3n], t);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
    const eng::Vec3 position = GetRoutePosition(distance);
    const eng::Vec3 ahead = GetRoutePosition(distance + kDirectionStep);
    const eng::Vec3 delta = ahead - position;
    const eng::Vec3 direction =
        delta.Magnitude() > kStillDistance ? delta / delta.Magnitude() : eng::Vec3{};
    return {position, direction};
}

}  // namespace Vrek
