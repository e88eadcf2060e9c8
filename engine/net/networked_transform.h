#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/net/messages.h"

namespace eng {

// The pose and velocities of a networked object, which the host simulates and sends in its
// snapshots. On a client the object's body is kinematic and follows the snapshots: shown a couple
// of ticks behind the newest, interpolated between the two around that moment, with the body's
// velocities set from them (so what reads them, a chase camera, sees the car's motion).
class NetworkedTransform : public Component {
public:
    static constexpr size_t kBufferedStates = 16;

    // True on a client once the first snapshot has placed it.
    bool IsFollowing() const { return runtime_.shown; }

private:
    friend class SessionRunner;

    struct Sample {
        double tick = 0;
        net::ObjectState state;
    };

    // The host keeps simulating the body; a client makes it kinematic.
    void Attach(bool server);
    net::ObjectState Capture(uint32_t id) const;
    // Clients: a state of the host's tick `tick` (ticks never go back).
    void Receive(uint32_t tick, const net::ObjectState& state);
    // Clients: shows the state at `tick`, a fraction between two received ticks; the newest when
    // `tick` is past it.
    void Show(double tick);
    static net::ObjectState Blend(const Sample& a, const Sample& b, double tick);

    struct Runtime {
        std::array<Sample, kBufferedStates> samples{};
        size_t count = 0;  // samples[0] the oldest
        bool shown = false;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
