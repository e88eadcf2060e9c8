#pragma once

#include "engine/net/drop_reason.h"

namespace eng::net {

// What a session keeps about one peer's behaviour: the packets dropped and why, how many inputs it
// may still send this round, and whether it has earned a disconnect. Times are seconds of real
// time.
class PeerGuard {
public:
    static constexpr double kHelloSeconds = 2;
    // Bad packets with no quiet second between them for this long disconnect the peer.
    static constexpr double kMisbehaveSeconds = 5;
    static constexpr double kQuietSeconds = 1;
    static constexpr int kInputsPerTick = 2;
    static constexpr int kMostInputsHeld = 2 * kInputsPerTick;

    explicit PeerGuard(double connectedAt) : connectedAt_(connectedAt) {}

    // A new round of packets before `ticks` network ticks: each tick adds two inputs to the
    // allowance, and what earlier rounds left over counts up to two ticks' worth (a frame without a
    // tick adds none). A host frame that catches up on several ticks takes the inputs of each.
    void BeginRound(int ticks);
    // True when one more input may be taken this round; otherwise the input is dropped (rate).
    bool TakeInput(double now);
    void Drop(DropReason reason, double now);
    void HelloDone() { helloDone_ = true; }
    bool HasSaidHello() const { return helloDone_; }

    // Why the peer must go now, or null: no valid hello in time, or misbehaving too long.
    const char* Verdict(double now) const;

    const DropCounts& Total() const { return total_; }
    // The drops since the last call.
    DropCounts TakeRecent();

private:
    double connectedAt_;
    bool helloDone_ = false;
    int allowance_ = kInputsPerTick;
    bool misbehaving_ = false;
    double badSince_ = 0;
    double lastBad_ = 0;
    DropCounts total_;
    DropCounts recent_;
};

}  // namespace eng::net
