/*
 * Keeps an input allowance and a record of drops for one peer, from which Verdict decides whether
 * it must go.
 */
#include "engine/net/peer_guard.h"

#include <algorithm>

namespace eng::net {

void PeerGuard::BeginRound(int ticks) {
    // With 7 inputs left over, one tick gives 4 + 2 = 6; a round without ticks just trims the 7 to
    // 4.
    allowance_ = std::min(kMostInputsHeld, allowance_) + kInputsPerTick * std::max(ticks, 0);
}

bool PeerGuard::TakeInput(double now) {
    if (allowance_ > 0) {
        --allowance_;
        return true;
    }
    Drop(DropReason::Rate, now);
    return false;
}

void PeerGuard::Drop(DropReason reason, double now) {
    total_.Add(reason);
    recent_.Add(reason);
    if (!misbehaving_ || now - lastBad_ > kQuietSeconds) {
        misbehaving_ = true;
        badSince_ = now;
    }
    lastBad_ = now;
}

const char* PeerGuard::Verdict(double now) const {
    if (!helloDone_ && now - connectedAt_ >= kHelloSeconds) return "no valid hello within 2 s";
    // The streak is measured from its first drop to its last, so a single drop counts as 0
    // seconds.
    if (misbehaving_ && now - lastBad_ <= kQuietSeconds &&
        lastBad_ - badSince_ >= kMisbehaveSeconds)
        return "flooding or malformed packets for 5 s";
    return nullptr;
}

DropCounts PeerGuard::TakeRecent() {
    DropCounts recent = recent_;
    recent_.Clear();
    return recent;
}

}  // namespace eng::net
