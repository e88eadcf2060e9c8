/*
 * Awake fixes the length of a velocity queue, Update feeds it and drops the oldest sample once it
 * is full, and AverageVelocity takes the mean of whatever is held.
 */
#include "game/online/vehicle_average_velocity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

void VehicleAverageVelocity::Awake() {
    if (!rb) rb = GetComponent<eng::Rigidbody>();
    // A sample every interval for the whole duration; at least one is kept, and a history of
    // absurd length is not.
    constexpr float kMostSamples = 100000;
    // With the defaults, an interval of 0.1 gives 10 samples a second, and a duration of 1 makes
    // the queue 10 long.
    const float perSecond =
        HistoricalPositionInterval > 0 ? std::ceil(1 / HistoricalPositionInterval) : 1.0f;
    const float samples = perSecond * HistoricalPositionDuration;
    MaxQueueSize =
        std::isfinite(samples) ? static_cast<int>(std::clamp(samples, 1.0f, kMostSamples)) : 1;
}

void VehicleAverageVelocity::Update() {
    const float now = eng::Time::GameTime();
    if (now < LastPositionTime + HistoricalPositionInterval) return;
    if (static_cast<int>(HistoricalVelocities.size()) >= MaxQueueSize)
        HistoricalVelocities.pop_front();
    const eng::Rigidbody* body = rb.Get();
    // A missing body still adds a sample of zero, which pulls the mean down instead of freezing
    // it.
    HistoricalVelocities.push_back(body != nullptr ? body->Velocity() : eng::Vec3{});
    LastPositionTime = now;
}

eng::Vec3 VehicleAverageVelocity::AverageVelocity() const {
    if (HistoricalVelocities.empty()) return {};
    eng::Vec3 sum;
    for (const eng::Vec3& v : HistoricalVelocities)
        sum += v;
    return sum / static_cast<float>(HistoricalVelocities.size());
}
