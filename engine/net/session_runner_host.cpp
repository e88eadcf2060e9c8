/*
 * Runs the host's half of a session: it listens, lets peers in or refuses them, takes their
 * inputs, and tells them what exists and where it is. ServiceHost drives each frame in a fixed
 * order: packets, ticks, one snapshot, then the checks on peers. A connection counts as a player
 * from Join until Leave, and spawns, despawns and snapshots go just to players that are not
 * closing. Game callbacks may end the session or change the peer list, so the state is tested
 * again and peers are looked up by id after them.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_callbacks.h"
#include "engine/net/session_runner.h"

namespace eng {

namespace {

// Starts with a space so that it can follow an address directly, and is empty for a peer that has
// not joined or has already left.
std::string PlayerText(PlayerRef player) {
    return player.IsValid() ? fmt::format(" (player {})", player.id) : std::string();
}

}  // namespace

// A host runs as soon as it listens, with no Starting phase to wait through. Its own
// OnPlayerJoined is left to the first ServiceHost.
void SessionRunner::StartHost() {
    auto& r = runtime_;
    std::string why;
    r.transport = net::Transport::Listen(r.address.bind, r.address.port,
                                         static_cast<size_t>(r.args.maxPlayers), why);
    if (!r.transport) {
        Fail(why);
        return;
    }
    r.state = State::Running;
    r.local = PlayerRef{0};
    Log::Info(fmt::format("Hosting the online session '{}' on {}:{} for up to {} players",
                          r.args.sessionName, r.address.bind, r.transport->LocalPort(),
                          r.args.maxPlayers));
}

// The pointer leads into the peers vector, so it holds only until a peer is added or erased. Look
// it up again after any callback.
SessionRunner::Peer* SessionRunner::FindPeer(net::PeerId id) {
    for (Peer& p : runtime_.peers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Matches the template object itself, not its name. The index is what a spawn message carries,
// which is why the list must have the same order on every peer.
std::optional<size_t> SessionRunner::PrefabIndex(const Entity& prefab) const {
    const auto& prefabs = runtime_.args.prefabs;
    for (size_t i = 0; i < prefabs.size(); ++i) {
        if (prefabs[i].Get() == &prefab) return i;
    }
    return std::nullopt;
}

void SessionRunner::ServiceHost(int ticks) {
    auto& r = runtime_;
    for (Peer& p : r.peers)
        p.guard.BeginRound(ticks);
    net::TransportEvent e;
    // Handling a packet can end the session, so the state is tested before the transport is
    // touched again.
    while (r.state == State::Running && r.transport->Poll(e)) {
        switch (e.kind) {
            case net::TransportEvent::Kind::Connect: {
                Peer& peer = r.peers.emplace_back();
                peer.id = e.peer;
                peer.address = r.transport->AddressOf(e.peer);
                peer.guard = net::PeerGuard(Now());
                // This peer was not in the list when the loop above began the round for the
                // others.
                peer.guard.BeginRound(ticks);
                Log::Info(fmt::format("Peer {} connected", peer.address));
                break;
            }
            case net::TransportEvent::Kind::Disconnect:
                if (Peer* p = FindPeer(e.peer)) {
                    // Reports the player as gone unless a bye already did. Its callbacks may
                    // change the list, so the peer is looked up again before its totals are
                    // logged.
                    Leave(*p, net::ToString(e.code));
                    if ((p = FindPeer(e.peer)) != nullptr) {
                        Log::Info(
                            fmt::format("Peer {} is gone ({}); it sent {} inputs taken, "
                                        "dropped: {}",
                                        p->address, net::ToString(e.code), p->inputsTaken,
                                        p->guard.Total().Text()));
                    }
                    std::erase_if(r.peers, [&](const Peer& q) { return q.id == e.peer; });
                }
                break;
            case net::TransportEvent::Kind::Receive:
                // Packets from a peer that is closing are ignored and not counted as drops.
                if (Peer* p = FindPeer(e.peer); p != nullptr && !p->closing) {
                    r.stats.payloadReceived += e.data.size();
                    HostPacket(*p, e.channel, e.data);
                }
                break;
        }
    }
    if (r.state != State::Running) return;
    if (!r.hostJoined) {
        r.hostJoined = true;
        EachCallback([&](SessionCallbacks& sink) { sink.OnPlayerJoined(*this, r.local); });
    }
    // The host's own input needs no sending, hence false for every tick.
    for (int i = 0; i < ticks && r.state == State::Running; ++i)
        RunTick(false);
    if (r.state != State::Running) return;
    // A frame of 3 ticks sends one snapshot, of the last tick. A frame without ticks has nothing
    // new to send.
    if (ticks > 0) SendSnapshot();
    CheckPeers();
    SummariseDrops();
}

void SessionRunner::HostPacket(Peer& peer, net::Channel channel, std::span<const uint8_t> bytes) {
    net::Message message;
    net::DropReason why =
        net::Decode(bytes, {static_cast<size_t>(runtime_.args.maxPlayers)}, message);
    const net::MessageType type = net::TypeOf(message);
    if (why == net::DropReason::None &&
        (!net::SentByClient(type) || net::ChannelOf(type) != channel))
        why = net::DropReason::Type;
    // Until Join calls HelloDone, nothing but a hello gets through, not even a bye.
    if (why == net::DropReason::None && !peer.guard.HasSaidHello() &&
        type != net::MessageType::Hello)
        why = net::DropReason::Order;
    if (why != net::DropReason::None) {
        peer.guard.Drop(why, Now());
        return;
    }
    switch (type) {
        case net::MessageType::Hello:
            HostHello(peer, std::get<net::HelloMessage>(message));
            break;
        case net::MessageType::Input:
            HostInput(peer, std::get<net::InputMessage>(message));
            break;
        case net::MessageType::Bye:
            // Set before Leave, so that objects despawned by its callbacks are not announced to
            // this peer. The entry itself stays until the transport reports the disconnect.
            peer.closing = true;
            Leave(peer, "said bye");
            break;
        default:
            break;
    }
}

// Mismatched version, name or scene counts as a drop and is also refused, while a full game or a
// callback's refusal counts as no drop. A second hello after joining is dropped without a refusal.
void SessionRunner::HostHello(Peer& peer, const net::HelloMessage& hello) {
    const auto& args = runtime_.args;
    const double now = Now();
    if (peer.guard.HasSaidHello()) {
        peer.guard.Drop(net::DropReason::Order, now);
    } else if (hello.version != net::kProtocolVersion) {
        peer.guard.Drop(net::DropReason::Version, now);
        Refuse(peer, net::RefusalReason::Version);
    } else if (hello.session != args.sessionName) {
        peer.guard.Drop(net::DropReason::Name, now);
        Refuse(peer, net::RefusalReason::SessionName);
    } else if (hello.scene != args.scene) {
        peer.guard.Drop(net::DropReason::Build, now);
        Refuse(peer, net::RefusalReason::Scene);
    } else {
        std::optional<net::RefusalReason> refusal;
        // With maxPlayers at 8, a peer that finds 7 players may still join and one that finds 8 is
        // refused.
        if (Players().size() >= static_cast<size_t>(args.maxPlayers))
            refusal = net::RefusalReason::GameFull;
        // The id is kept because the callbacks may change the list and leave `peer` dangling. The
        // first refusal stands, and the sinks after it are not asked.
        const net::PeerId id = peer.id;
        EachCallback([&](SessionCallbacks& sink) {
            if (!refusal) refusal = sink.OnConnectRequest(*this);
        });
        Peer* still = FindPeer(id);
        if (still == nullptr || runtime_.state != State::Running) return;
        if (refusal) {
            Refuse(*still, *refusal);
        } else {
            Join(*still);
        }
    }
}

// The reason is sent ahead of the close, and the closing flag keeps later packets out. The peer is
// erased when its disconnect is polled.
void SessionRunner::Refuse(Peer& peer, net::RefusalReason reason) {
    Send(peer.id, net::RefusalMessage{reason});
    Log::Warning(fmt::format("Refused peer {}: {}", peer.address, net::ToString(reason)));
    peer.closing = true;
    runtime_.transport->Close(peer.id, net::CloseCode::Refused);
}

// The welcome goes first, since a client drops spawns until it has one. The existing objects
// follow, and the callbacks come last: an object they spawn reaches this peer through Spawn alone.
// Were they called earlier, the loop would send that object a second time.
void SessionRunner::Join(Peer& peer) {
    auto& r = runtime_;
    peer.player = PlayerRef{r.nextPlayer++};
    peer.guard.HelloDone();
    Send(peer.id, net::WelcomeMessage{peer.player.id, r.tick});
    for (const Spawned& s : r.objects) {
        const NetworkedObject* o = s.object.Get();
        if (o == nullptr) continue;
        const Transform& t = o->GetTransform();
        Send(peer.id, net::SpawnMessage{o->Id(), s.prefab, o->InputAuthority().id, t.Position(),
                                        t.Rotation()});
    }
    Log::Info(fmt::format("Peer {} joined as player {}", peer.address, peer.player.id));
    const PlayerRef player = peer.player;
    EachCallback([&](SessionCallbacks& sink) { sink.OnPlayerJoined(*this, player); });
}

// Clearing the player before the callbacks makes a second call do nothing, so a bye followed by
// the disconnect is reported once. Objects the player drove are not removed here. The caller must
// not use `peer` afterwards without finding it again.
void SessionRunner::Leave(Peer& peer, std::string_view how) {
    if (!peer.player.IsValid()) return;
    const PlayerRef player = peer.player;
    peer.player = PlayerRef::None();
    peer.hasInput = false;
    Log::Info(fmt::format("Player {} left ({})", player.id, how));
    EachCallback([&](SessionCallbacks& sink) { sink.OnPlayerLeft(*this, player); });
}

void SessionRunner::HostInput(Peer& peer, const net::InputMessage& input) {
    auto& r = runtime_;
    const double now = Now();
    net::DropReason why = net::DropReason::None;
    // With a last tick of 100 and the host at 120, ticks 100 to 170 pass. An equal tick is
    // allowed.
    if ((peer.tickSeen && input.tick < peer.lastTick) || input.tick > r.tick + kMaxTicksAhead) {
        why = net::DropReason::Tick;
    } else if (r.args.checkInput) {
        why = r.args.checkInput(input.input);
    }
    if (why != net::DropReason::None) {
        peer.guard.Drop(why, now);
        return;
    }
    // Asked last, so that an input already dropped for its tick or content is not also put to the
    // guard as one to take.
    if (!peer.guard.TakeInput(now)) return;
    peer.tickSeen = true;
    peer.lastTick = input.tick;
    peer.input = input.input;
    // The host's tick, not the client's, so how long the input holds is measured on one clock.
    peer.inputAt = r.tick;
    peer.hasInput = true;
    ++peer.inputsTaken;
    ++r.stats.inputsTaken;
    r.stats.inputPayload += net::kInputMessageBytes;
}

NetworkedObject* SessionRunner::Spawn(const Entity& prefab, Vec3 position, Quat rotation,
                                      PlayerRef inputAuthority) {
    auto& r = runtime_;
    if (!IsServer()) {
        Log::Error(fmt::format("Only the host of a running session spawns ('{}' is not spawned)",
                               prefab.Name()));
        return nullptr;
    }
    const std::optional<size_t> index = PrefabIndex(prefab);
    if (!index) {
        Log::Error(fmt::format("'{}' is not one of the session's templates; it is not spawned",
                               prefab.Name()));
        return nullptr;
    }
    // The same limit caps a snapshot and the client's own count, so every object here fits in
    // both.
    if (Objects().size() >= static_cast<size_t>(r.args.maxPlayers)) {
        Log::Error(fmt::format("The session holds {} objects already; '{}' is not spawned",
                               r.args.maxPlayers, prefab.Name()));
        return nullptr;
    }
    // Taken after the checks, so a failed spawn uses up no id. Ids start at 1 because clients
    // refuse 0.
    const uint32_t id = r.nextObjectId++;
    NetworkedObject& object = SpawnLocal(*index, id, inputAuthority, position, rotation);
    const net::SpawnMessage spawn{id, static_cast<uint8_t>(*index), inputAuthority.id, position,
                                  rotation};
    for (const Peer& p : r.peers) {
        // A peer that has not joined yet misses nothing, as Join sends it the whole list.
        if (p.player.IsValid() && !p.closing) Send(p.id, spawn);
    }
    return &object;
}

void SessionRunner::Despawn(NetworkedObject& object) {
    auto& r = runtime_;
    if (!IsServer() || object.Runner() != this) {
        Log::Error("Only the host of a running session despawns its objects");
        return;
    }
    const uint32_t id = object.Id();
    Log::Info(fmt::format("Despawned object {} of player {} at {}", id, object.InputAuthority().id,
                          ToString(object.GetTransform().Position())));
    for (const Peer& p : r.peers) {
        if (p.player.IsValid() && !p.closing) Send(p.id, net::DespawnMessage{id});
    }
    // Erased before the object is destroyed, while its handle still gives the pointer compared
    // here. `object` must not be used after this function.
    std::erase_if(r.objects, [&](const Spawned& s) { return s.object.Get() == &object; });
    Destroy(object.GetEntity());
}

// Encodes once and sends the same bytes to every player, reusing the message and the buffer from
// tick to tick. Objects without a NetworkedTransform are left out.
void SessionRunner::SendSnapshot() {
    auto& r = runtime_;
    net::SnapshotMessage& snapshot = r.snapshot;
    snapshot.tick = r.tick;
    snapshot.objects.clear();
    for (const Spawned& s : r.objects) {
        const NetworkedObject* o = s.object.Get();
        if (o == nullptr || snapshot.objects.size() >= static_cast<size_t>(r.args.maxPlayers))
            continue;
        if (const auto* pose = o->GetComponent<NetworkedTransform>())
            snapshot.objects.push_back(pose->Capture(o->Id()));
    }
    r.scratch.clear();
    net::Encode(snapshot, r.scratch);
    for (const Peer& p : r.peers) {
        if (!p.player.IsValid() || p.closing) continue;
        // A failed send is neither counted nor tried again, as the next snapshot carries the full
        // state anyway.
        if (!r.transport->Send(p.id, net::Channel::Unreliable, r.scratch)) continue;
        ++r.stats.snapshotsSent;
        r.stats.payloadSent += r.scratch.size();
        r.stats.snapshotPayload += r.scratch.size();
        r.stats.objectStatesSent += snapshot.objects.size();
    }
}

void SessionRunner::CheckPeers() {
    auto& r = runtime_;
    const double now = Now();
    // Goes by index because Leave's callbacks may change the vector, which would break iterators.
    for (size_t i = 0; i < r.peers.size() && r.state == State::Running; ++i) {
        Peer& p = r.peers[i];
        if (p.closing) continue;
        const char* verdict = p.guard.Verdict(now);
        if (verdict == nullptr) continue;
        Log::Warning(fmt::format("Sending peer {}{} away: {}; dropped: {}", p.address,
                                 PlayerText(p.player), verdict, p.guard.Total().Text()));
        p.closing = true;
        r.transport->Close(p.id, net::CloseCode::Kicked);
        const net::PeerId id = p.id;
        Leave(p, verdict);
        // The leave's callbacks may have changed the list.
        const auto it =
            std::find_if(r.peers.begin(), r.peers.end(), [&](const Peer& q) { return q.id == id; });
        // Continues from where the peer is now: if it moved from 2 to 1, the next one looked at is
        // 2. If it is gone, this is the end of the list, and the peers not reached wait for the
        // next frame.
        i = static_cast<size_t>(it - r.peers.begin());
    }
}

void SessionRunner::SummariseDrops() {
    auto& r = runtime_;
    const double now = Now();
    if (now < r.nextSummaryAt) return;
    // Worked out once before the loop, since all peers share the one tick count.
    const uint64_t ticks = r.stats.ticks - r.ticksAtSummary;
    r.ticksAtSummary = r.stats.ticks;
    r.nextSummaryAt = now + 1;
    for (Peer& p : r.peers) {
        const net::DropCounts recent = p.guard.TakeRecent();
        if (recent.Empty()) continue;
        Log::Warning(fmt::format("Dropped from peer {}{} in the last second ({} ticks): {}",
                                 p.address, PlayerText(p.player), ticks, recent.Text()));
    }
}

// Players get a bye before the close, while peers that never joined get just the close code. The
// list is emptied at once without waiting for disconnects, so the totals are logged first, and
// OnPlayerLeft is not called from here.
void SessionRunner::EndHost() {
    auto& r = runtime_;
    for (Peer& p : r.peers) {
        if (p.closing) continue;
        if (p.player.IsValid()) Send(p.id, net::ByeMessage{});
        r.transport->Close(p.id, net::CloseCode::HostClosed);
        p.closing = true;
    }
    for (const Peer& p : r.peers) {
        Log::Info(fmt::format("Peer {}{}: {} inputs taken, dropped: {}", p.address,
                              PlayerText(p.player), p.inputsTaken, p.guard.Total().Text()));
    }
    r.peers.clear();
}

}  // namespace eng
