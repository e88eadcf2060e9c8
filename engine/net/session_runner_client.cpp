/*
 * Runs the client's half of a session: it connects, greets the host, takes its packets and shows
 * its objects a little behind the newest snapshot. ServiceClient drives this every frame, and
 * hands what arrives to ClientPacket, whose handlers either apply a message or return a drop
 * reason for hostGuard to count. StartClient has to come first, and ticks run once ClientWelcome
 * has set the state to Running. ClientSnapshot moves snapshotTick and snapshotAt, from which
 * FollowSnapshots works out the moment to show.
 */
#include <fmt/format.h>

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_callbacks.h"
#include "engine/net/session_runner.h"

namespace eng {

namespace {

// How fast a client's shown moment closes on where it should be, per frame, and how far off it
// may be before it jumps there.
constexpr double kShowCatchUp = 0.1;
constexpr double kShowJumpTicks = 10;

}  // namespace

// Success only means that connecting has begun, so the state stays as it is. A host that does not
// answer is noticed later, in ServiceClient, by a disconnect or by the time limit.
void SessionRunner::StartClient() {
    auto& r = runtime_;
    std::string why;
    r.transport = net::Transport::Connect(r.address.connect, r.address.port, why);
    if (!r.transport) {
        Fail(why);
        return;
    }
    r.hostGuard = net::PeerGuard(Now());
    r.hostGuard.HelloDone();
    Log::Info(fmt::format("Joining the online session '{}' at {}:{}", r.args.sessionName,
                          r.address.connect, r.address.port));
}

void SessionRunner::ServiceClient(int ticks) {
    auto& r = runtime_;
    r.hostGuard.BeginRound(ticks);
    const std::string host = fmt::format("{}:{}", r.address.connect, r.address.port);
    net::TransportEvent e;
    while (r.transport && r.transport->Poll(e)) {
        switch (e.kind) {
            case net::TransportEvent::Kind::Connect:
                r.connected = true;
                // The hello has to go first, because the host drops anything else from a peer that
                // has not joined. Peer 0 is the host here.
                Send(0, net::HelloMessage{net::kProtocolVersion, r.args.sessionName, r.args.scene});
                break;
            case net::TransportEvent::Kind::Disconnect:
                if (r.state == State::Starting) {
                    // A disconnect without an earlier connect means nobody answered, while one
                    // after it means the host closed on us before we were running.
                    Fail(r.connected ? fmt::format("the host at {} closed the connection ({})",
                                                   host, net::ToString(e.code))
                                     : fmt::format("no host answers at {}", host));
                } else {
                    End(fmt::format("lost the connection to the host at {} ({})", host,
                                    net::ToString(e.code)),
                        false);
                }
                return;
            case net::TransportEvent::Kind::Receive:
                r.stats.payloadReceived += e.data.size();
                ClientPacket(e.channel, e.data);
                break;
        }
    }
    // This also catches a host that accepts the connection but sends no welcome. A start at 100 s
    // is given up on the first frame past 110 s.
    if (r.state == State::Starting && Now() - r.startedAt > kStartSeconds) {
        Fail(fmt::format("no answer from a host at {}", host));
        return;
    }
    // In a frame of 5 ticks, the loop below passes true for i = 3 and i = 4, where ticks - i is 2
    // and 1.
    if (r.state != State::Running) return;
    // A frame that runs several ticks polls the same keys for each of them, and the host takes two
    // inputs a tick: a late frame sends its last two, not a backlog the host would drop as a flood.
    for (int i = 0; i < ticks && r.state == State::Running; ++i)
        RunTick(ticks - i <= net::PeerGuard::kInputsPerTick);
    if (r.state != State::Running) return;
    FollowSnapshots();
    CheckHost();
}

// The first failed check sets the drop reason, which skips the later checks and the handlers, so a
// handler sees only a decoded message of a host's type, on its own channel and in order.
void SessionRunner::ClientPacket(net::Channel channel, std::span<const uint8_t> bytes) {
    auto& r = runtime_;
    net::Message message;
    net::DropReason why = net::Decode(bytes, {static_cast<size_t>(r.args.maxPlayers)}, message);
    const net::MessageType type = net::TypeOf(message);
    if (why == net::DropReason::None && (!net::SentByHost(type) || net::ChannelOf(type) != channel))
        why = net::DropReason::Type;
    const bool greeting = type == net::MessageType::Welcome || type == net::MessageType::Refusal ||
                          type == net::MessageType::Bye;
    // Spawns, despawns and snapshots mean nothing before the welcome. A refusal or a bye must
    // still pass, since either can come in its place.
    if (why == net::DropReason::None && !r.welcomed && !greeting) why = net::DropReason::Order;
    if (why == net::DropReason::None) {
        switch (type) {
            case net::MessageType::Welcome:
                why = ClientWelcome(std::get<net::WelcomeMessage>(message));
                break;
            case net::MessageType::Refusal:
                if (r.welcomed) {
                    why = net::DropReason::Order;
                } else {
                    Fail(fmt::format("the host refused to let us in: {}",
                                     net::ToString(std::get<net::RefusalMessage>(message).reason)));
                    return;
                }
                break;
            case net::MessageType::Spawn:
                why = ClientSpawn(std::get<net::SpawnMessage>(message));
                break;
            case net::MessageType::Despawn:
                why = ClientDespawn(std::get<net::DespawnMessage>(message));
                break;
            case net::MessageType::Snapshot:
                why = ClientSnapshot(std::get<net::SnapshotMessage>(message));
                break;
            case net::MessageType::Bye:
                if (r.welcomed) {
                    End("the host ended the session", false);
                } else {
                    Fail("the host ended the session");
                }
                return;
            default:
                break;
        }
    }
    if (why != net::DropReason::None) r.hostGuard.Drop(why, Now());
}

net::DropReason SessionRunner::ClientWelcome(const net::WelcomeMessage& welcome) {
    auto& r = runtime_;
    if (r.welcomed) return net::DropReason::Order;
    // Player 0 is the host itself, so a client's number starts at 1.
    if (welcome.player < 1) return net::DropReason::Range;
    r.welcomed = true;
    r.local = PlayerRef{welcome.player};
    // Both ticks start from the host's, so a snapshot older than the welcome is dropped as stale
    // and the clock check in ClientSnapshot has a base.
    r.tick = welcome.hostTick;
    r.snapshotTick = welcome.hostTick;
    r.snapshotAt = Now();
    r.state = State::Running;
    Log::Info(fmt::format("Joined the online session '{}' at {}:{} as player {}",
                          r.args.sessionName, r.address.connect, r.address.port, r.local.id));
    const PlayerRef local = r.local;
    EachCallback([&](SessionCallbacks& sink) { sink.OnPlayerJoined(*this, local); });
    return net::DropReason::None;
}

// Everything is checked before anything is created. Id 0 is refused because the host numbers its
// objects from 1, and an id already in use would make FindObject ambiguous. An authority of 0 is
// the host's.
net::DropReason SessionRunner::ClientSpawn(const net::SpawnMessage& spawn) {
    const auto& args = runtime_.args;
    if (spawn.id == 0 || FindObject(spawn.id) != nullptr) return net::DropReason::Id;
    if (spawn.prefab >= args.prefabs.size() || !args.prefabs[spawn.prefab])
        return net::DropReason::Id;
    if (Objects().size() >= static_cast<size_t>(args.maxPlayers)) return net::DropReason::Count;
    if (spawn.inputAuthority < 0) return net::DropReason::Range;
    SpawnLocal(spawn.prefab, spawn.id, PlayerRef{spawn.inputAuthority}, spawn.position,
               Quat::Normalize(spawn.rotation));
    return net::DropReason::None;
}

net::DropReason SessionRunner::ClientDespawn(const net::DespawnMessage& despawn) {
    NetworkedObject* object = FindObject(despawn.id);
    if (object == nullptr) return net::DropReason::Id;
    Log::Info(fmt::format("Object {} of player {} was removed at {}", despawn.id,
                          object->InputAuthority().id,
                          ToString(object->GetTransform().Position())));
    // The entry is found by the pointer its handle gives, so it is erased while the object still
    // exists.
    std::erase_if(runtime_.objects, [&](const Spawned& s) { return s.object.Get() == object; });
    Destroy(object->GetEntity());
    return net::DropReason::None;
}

net::DropReason SessionRunner::ClientSnapshot(net::SnapshotMessage& snapshot) {
    auto& r = runtime_;
    const double now = Now();
    // An equal tick passes, so a snapshot of the very tick named in the welcome is taken.
    if (snapshot.tick < r.snapshotTick) return net::DropReason::Tick;
    // The host cannot tick faster than the clock.
    const double possible =
        r.snapshotTick + (now - r.snapshotAt) * TickRate() + static_cast<double>(kMaxTicksAhead);
    // With tick 1000 taken 0.2 s ago at 50 Hz, the limit is 1000 + 10 + 50 = 1060, so 1061 is
    // dropped.
    if (snapshot.tick > possible) return net::DropReason::Tick;
    // All ids are looked up before any pose is changed, so a snapshot is taken whole or not at
    // all. One that arrives before the spawn of an object it carries is dropped here.
    for (const net::ObjectState& s : snapshot.objects) {
        if (FindObject(s.id) == nullptr) return net::DropReason::Id;
    }
    for (const net::ObjectState& s : snapshot.objects) {
        if (auto* pose = FindObject(s.id)->GetComponent<NetworkedTransform>())
            pose->Receive(snapshot.tick, s);
    }
    r.snapshotTick = snapshot.tick;
    r.snapshotAt = now;
    ++r.stats.snapshotsTaken;
    r.stats.snapshotPayload +=
        net::kSnapshotHeaderBytes + snapshot.objects.size() * net::kObjectStateBytes;
    // The first snapshot places the shown moment directly: tick 1000 gives 998. The sum is done in
    // doubles, so tick 1 gives -1 and does not wrap.
    if (!r.showing) {
        r.showing = true;
        r.showTick = snapshot.tick - kInterpolationTicks;
    }
    return net::DropReason::None;
}

void SessionRunner::SendInput() {
    auto& r = runtime_;
    if (!r.hasLocalInput) return;
    Send(0, net::InputMessage{r.tick, r.localInput});
    ++r.stats.inputsSent;
    r.stats.inputPayload += net::kInputMessageBytes;
}

// The shown moment advances with frame time, then closes a tenth of the remaining gap. At 50 Hz
// with a 0.02 s frame, 100 becomes 101; if the newest snapshot is 106, the goal is 104 and the
// result 101.3.
void SessionRunner::FollowSnapshots() {
    auto& r = runtime_;
    if (!r.showing) return;
    const double wanted = r.snapshotTick - kInterpolationTicks;
    r.showTick += Time::DeltaTime() * TickRate();
    const double off = wanted - r.showTick;
    r.showTick = std::abs(off) > kShowJumpTicks ? wanted : r.showTick + off * kShowCatchUp;
    // When snapshots stop coming, the frame time would carry the shown moment past the newest one,
    // where there is no pose to show yet.
    r.showTick = std::min(r.showTick, static_cast<double>(r.snapshotTick));
    for (const Spawned& s : r.objects) {
        const NetworkedObject* o = s.object.Get();
        if (o == nullptr) continue;
        if (auto* pose = o->GetComponent<NetworkedTransform>()) pose->Show(r.showTick);
    }
}

void SessionRunner::CheckHost() {
    auto& r = runtime_;
    const double now = Now();
    if (const char* verdict = r.hostGuard.Verdict(now)) {
        End(fmt::format("the host keeps sending bad packets ({})", verdict), false);
        return;
    }
    if (now < r.nextSummaryAt) return;
    const uint64_t ticks = r.stats.ticks - r.ticksAtSummary;
    r.ticksAtSummary = r.stats.ticks;
    // Counted from now and not from the time it was due, so a long stall gives one summary instead
    // of several in a row.
    r.nextSummaryAt = now + 1;
    const net::DropCounts recent = r.hostGuard.TakeRecent();
    if (!recent.Empty())
        Log::Warning(fmt::format("Dropped from the host in the last second ({} ticks): {}", ticks,
                                 recent.Text()));
}

}  // namespace eng
