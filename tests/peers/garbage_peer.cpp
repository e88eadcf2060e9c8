// Joins an online session on this machine and sends it garbage at ten times the tick rate, in
// phases a test can count against the host's drop counters:
//   1. malformed and out-of-order packets of every kind, each counted by kind (3 s);
//   2. well-formed inputs at ten times the rate a player may send them (3 s);
//   3. a new connection that joins, then sends nothing but garbage until the host sends it away;
//   4. a new connection that never says hello, until the host sends it away.
// Between the phases it keeps quiet for 2 s. It prints what it sent and what happened, one
// "garbage-peer: ..." line each, and exits 0 when every phase went as expected.
//   ovt_garbage_peer PORT [SCENE]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/messages.h"
#include "engine/net/wire.h"
#include "engine/testing/raw_peer.h"

namespace {

using eng::testing::RawPeer;
using namespace eng::net;
using Clock = std::chrono::steady_clock;

constexpr double kTickRate = 50;
constexpr auto kGap = std::chrono::microseconds(2000);  // ten times the tick rate
constexpr double kPhaseSeconds = 3;
constexpr double kQuietSeconds = 2;
constexpr double kWaitSeconds = 15;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void Say(const std::string& line) {
    std::printf("garbage-peer: %s\n", line.c_str());
    std::fflush(stdout);
}

// Pumps `peer` until `done` or `seconds` pass.
template <class F>
bool PumpUntil(RawPeer& peer, double seconds, F done) {
    const auto start = Clock::now();
    while (Since(start) < seconds) {
        peer.Pump();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void Quiet(RawPeer& peer, double seconds) {
    PumpUntil(peer, seconds, [] { return false; });
}

std::vector<uint8_t> Input(uint32_t tick, float throttlebrake, float accel = 0) {
    InputMessage m{tick, {}};
    std::vector<uint8_t> record;
    ByteWriter w(record);
    for (const float f : {accel, 0.0f, throttlebrake, 0.0f})
        w.F32(f);
    std::copy(record.begin(), record.end(), m.input.bytes.begin());
    return Encode(m);
}

struct Sender {
    RawPeer& peer;
    std::map<std::string, int> sent;

    void Send(const char* kind, const std::vector<uint8_t>& bytes, Channel channel) {
        peer.Send(bytes, channel);
        peer.Flush();
        ++sent[kind];
        peer.Pump();
        std::this_thread::sleep_for(kGap);
    }
    std::string Counts() const {
        std::string text;
        for (const auto& [kind, n] : sent)
            text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(n);
        return text;
    }
};

std::unique_ptr<RawPeer> Connect(uint16_t port) {
    auto peer = RawPeer::Connect(port);
    if (peer == nullptr || !PumpUntil(*peer, kWaitSeconds, [&] { return peer->Connected(); }))
        return nullptr;
    return peer;
}

// Phases 1 and 2 on one joined connection.
bool Misbehave(uint16_t port, int32_t scene) {
    auto peer = Connect(port);
    if (!peer) return false;
    peer->Send(HelloMessage{kProtocolVersion, "TestRoom", scene});
    if (!PumpUntil(*peer, kWaitSeconds, [&] { return peer->Last<WelcomeMessage>() != nullptr; }))
        return false;
    const auto welcomed = Clock::now();
    const uint32_t joinedAt = peer->Last<WelcomeMessage>()->hostTick;
    // Behind the host's clock, so a host that lags a little still takes the tick.
    const auto hostTick = [&] {
        return joinedAt + static_cast<uint32_t>(std::max(0.0, Since(welcomed) - 0.5) * kTickRate);
    };
    Say("joined as " + peer->Address() + " player " +
        std::to_string(peer->Last<WelcomeMessage>()->player));

    Sender s{*peer, {}};
    s.Send("valid", Input(hostTick(), 0), Channel::Unreliable);
    const auto phase = Clock::now();
    std::vector<uint8_t> shortInput = Input(hostTick(), 0);
    shortInput.pop_back();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    while (Since(phase) < kPhaseSeconds) {
        s.Send("size", shortInput, Channel::Unreliable);
        s.Send("type", {99, 1, 2, 3}, Channel::Reliable);
        s.Send("type", Encode(WelcomeMessage{1, 1}), Channel::Reliable);
        s.Send("float", Input(hostTick(), kNaN), Channel::Unreliable);
        s.Send("range", Input(hostTick(), 1.5f), Channel::Unreliable);
        s.Send("range", Input(hostTick(), 0, 0.5f), Channel::Unreliable);
        s.Send("tick", Input(1, 0), Channel::Unreliable);
        s.Send("tick", Input(hostTick() + 1000, 0), Channel::Unreliable);
        s.Send("order", Encode(HelloMessage{kProtocolVersion, "TestRoom", scene}),
               Channel::Reliable);
    }
    Quiet(*peer, kQuietSeconds);
    const auto flood = Clock::now();
    while (Since(flood) < kPhaseSeconds)
        s.Send("valid", Input(hostTick(), 0), Channel::Unreliable);
    Quiet(*peer, kQuietSeconds);
    Say("sent " + s.Counts());
    peer->Send(ByeMessage{});
    peer->Close();
    Quiet(*peer, 0.5);
    return !peer->Closed() || peer->CloseReason() != CloseCode::Kicked;
}

// Phase 3: joined, then nothing but garbage until the host closes the connection.
bool FloodUntilSentAway(uint16_t port, int32_t scene) {
    auto peer = Connect(port);
    if (!peer) return false;
    peer->Send(HelloMessage{kProtocolVersion, "TestRoom", scene});
    if (!PumpUntil(*peer, kWaitSeconds, [&] { return peer->Last<WelcomeMessage>() != nullptr; }))
        return false;
    Say("flooding as " + peer->Address());
    const auto start = Clock::now();
    Sender s{*peer, {}};
    while (!peer->Closed() && Since(start) < kWaitSeconds)
        s.Send("junk", {0xEE, 0xEE}, Channel::Unreliable);
    Say("flood " + std::string(peer->Closed() ? "sent away" : "never sent away") + " after " +
        std::to_string(Since(start)).substr(0, 4) + " s (" + ToString(peer->CloseReason()) + ")");
    return peer->Closed() && peer->CloseReason() == CloseCode::Kicked;
}

// Phase 4: connected, but silent.
bool SilentUntilSentAway(uint16_t port) {
    auto peer = Connect(port);
    if (!peer) return false;
    Say("silent as " + peer->Address());
    const auto start = Clock::now();
    PumpUntil(*peer, kWaitSeconds, [&] { return peer->Closed(); });
    Say("silence " + std::string(peer->Closed() ? "sent away" : "never sent away") + " after " +
        std::to_string(Since(start)).substr(0, 4) + " s (" + ToString(peer->CloseReason()) + ")");
    return peer->Closed() && peer->CloseReason() == CloseCode::Kicked;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ovt_garbage_peer PORT [SCENE]\n");
        return 2;
    }
    const auto port = static_cast<uint16_t>(std::atoi(argv[1]));
    const int32_t scene = argc > 2 ? std::atoi(argv[2]) : 2;
    bool ok = Misbehave(port, scene);
    Say(ok ? "misbehaved" : "could not misbehave");
    ok = FloodUntilSentAway(port, scene) && ok;
    ok = SilentUntilSentAway(port) && ok;
    Say(ok ? "done" : "FAILED");
    return ok ? 0 : 1;
}
