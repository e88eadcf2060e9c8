/*
 * Moves an object's motion between the scene and the snapshots. The host reads it with Capture; a
 * client stores states with Receive and later poses the object with Show, which blends two stored
 * samples.
 */
#include "engine/net/networked_transform.h"

#include <algorithm>

#include "engine/core/entity.h"

#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace eng {

void NetworkedTransform::Attach(bool server) {
    if (server) return;
    if (auto* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
}

net::ObjectState NetworkedTransform::Capture(uint32_t id) const {
    net::ObjectState s;
    s.id = id;
    s.position = GetTransform().Position();
    s.rotation = GetTransform().Rotation();
    if (const auto* body = GetComponent<Rigidbody>()) {
        s.velocity = body->Velocity();
        s.angularVelocity = body->AngularVelocity();
    }
    return s;
}

void NetworkedTransform::Receive(uint32_t tick, const net::ObjectState& state) {
    auto& r = runtime_;
    // A repeated tick replaces the newest sample. Ticks therefore rise strictly through the
    // buffer, which the search in Show depends on.
    if (r.count > 0 && r.samples[r.count - 1].tick >= tick) {
        r.samples[r.count - 1] = {static_cast<double>(tick), state};
        return;
    }
    // When full, the oldest sample is shifted out, so the new one lands in the last slot.
    if (r.count == kBufferedStates) {
        std::move(r.samples.begin() + 1, r.samples.end(), r.samples.begin());
        --r.count;
    }
    r.samples[r.count++] = {static_cast<double>(tick), state};
}

net::ObjectState NetworkedTransform::Blend(const Sample& a, const Sample& b, double tick) {
    const double span = b.tick - a.tick;
    // The span is 0 when both samples are the same one; 1 then takes it whole and avoids a
    // division by zero.
    const float t = span > 0 ? static_cast<float>(std::clamp((tick - a.tick) / span, 0.0, 1.0)) : 1;
    net::ObjectState s = b.state;
    s.position = Vec3::LerpUnclamped(a.state.position, b.state.position, t);
    s.rotation = Quat::Slerp(a.state.rotation, b.state.rotation, t);
    s.velocity = Vec3::LerpUnclamped(a.state.velocity, b.state.velocity, t);
    s.angularVelocity = Vec3::LerpUnclamped(a.state.angularVelocity, b.state.angularVelocity, t);
    return s;
}

void NetworkedTransform::Show(double tick) {
    const auto& r = runtime_;
    if (r.count == 0) return;
    size_t after = 0;
    // Finds the first sample not older than `tick`. With samples at 10 and 12, tick 11.5 blends
    // them at 0.75; tick 13 runs off the end and picks 12 twice, and tick 9 picks 10 twice, so
    // nothing is extrapolated.
    while (after < r.count && r.samples[after].tick < tick)
        ++after;
    const Sample& b = r.samples[std::min(after, r.count - 1)];
    const Sample& a = r.samples[after == 0 ? 0 : std::min(after, r.count) - 1];
    const net::ObjectState s = Blend(a, b, tick);
    GetTransform().SetPositionAndRotation(s.position, Quat::Normalize(s.rotation));
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetVelocity(s.velocity);
        body->SetAngularVelocity(s.angularVelocity);
    }
    runtime_.shown = true;
}

}  // namespace eng
