/*
 * Runs one online session as host or client, from StartGame to End or Fail. NetworkUpdate services
 * the connection and NetworkRender runs the render callbacks; RunTick advances the tick, polls
 * local input and then calls the behaviours. All of it shares runtime_, whose state decides which
 * calls do anything. Callbacks and behaviours can end the session from inside a call, so loops
 * walk copies and the state or the transport is checked again afterwards.
 */
#include "engine/net/session_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/net/net_system.h"
#include "engine/net/networked_behaviour.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_callbacks.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

double SessionRunner::Now() {
    return Time::RealtimeSinceStartup();
}

double SessionRunner::TickRate() const {
    return 1.0 / Time::FixedDeltaTime();
}

float SessionRunner::DeltaTime() const {
    return Time::FixedDeltaTime();
}

bool SessionRunner::IsServer() const {
    return runtime_.state == State::Running && runtime_.args.mode == GameMode::Host;
}

bool SessionRunner::IsClient() const {
    return runtime_.state == State::Running && runtime_.args.mode == GameMode::Client;
}

// The port actually bound, which is how a host that asked for port 0 learns its own; 0 on a client
// or outside a running session.
uint16_t SessionRunner::Port() const {
    return IsServer() && runtime_.transport ? runtime_.transport->LocalPort() : 0;
}

void SessionRunner::AddCallbacks(Component& sink) {
    if (dynamic_cast<SessionCallbacks*>(&sink) == nullptr) {
        Log::Error(fmt::format("'{}' takes no session callbacks; it is not registered",
                               sink.GetEntity().Name()));
        return;
    }
    runtime_.callbacks.emplace_back(&sink);
}

void SessionRunner::EachCallback(const std::function<void(SessionCallbacks&)>& call) {
    // A copy, since a callback may register another sink; that one is first called in the next
    // round.
    const std::vector<Handle<Component>> sinks = runtime_.callbacks;
    for (const Handle<Component>& h : sinks) {
        Component* c = h.Get();
        if (c == nullptr || c->IsDestroyed()) continue;
        if (auto* sink = dynamic_cast<SessionCallbacks*>(c)) call(*sink);
    }
}

void SessionRunner::StartGame(SessionArgs args) {
    auto& r = runtime_;
    if (r.state == State::Starting || r.state == State::Running) {
        Log::Error("A session is already running here; start another after it ends");
        return;
    }
    // A runner may start again after its session ended: everything but its callbacks afresh.
    const std::vector<Handle<Component>> callbacks = std::move(r.callbacks);
    static_cast<Runtime&>(r) = Runtime{};
    r.callbacks = callbacks;
    // Read before `args` is moved from on the next line.
    r.address = args.address.value_or(SessionAddress::Default());
    r.args = std::move(args);
    // Keeps one object per player within a single snapshot: (1200 - 6) / 56 gives 21, so a request
    // for 40 becomes 21 and 0 becomes 1.
    r.args.maxPlayers =
        std::clamp(r.args.maxPlayers, 1, static_cast<int>(net::kMaxSnapshotObjects));
    r.state = State::Starting;
    r.startedAt = Now();
    r.nextSummaryAt = r.startedAt + 1;
    Register();
    if (r.args.mode == GameMode::Host) {
        StartHost();
    } else {
        StartClient();
    }
}

// StartGame resets the flag along with the rest of the state, so a restarted runner calls Add
// again, which ignores one it already has.
void SessionRunner::Register() {
    if (runtime_.registered) return;
    Engine::GetOrAddSystem<NetSystem>().Add(*this);
    runtime_.registered = true;
}

void SessionRunner::Fail(std::string reason) {
    auto& r = runtime_;
    RemoveObjects();
    r.transport.reset();
    r.state = State::Failed;
    r.error = reason;
    Log::Error(
        fmt::format("The online session '{}' could not start: {}", r.args.sessionName, reason));
    // Last, so that a callback finds the session already Failed and may call StartGame again.
    // `reason` is this function's own copy and outlives such a reset.
    NotifyShutdown(reason);
}

void SessionRunner::End(std::string reason, bool asked) {
    auto& r = runtime_;
    // Makes a second call do nothing, as when OnDestroy follows an earlier Shutdown.
    if (r.state != State::Running && r.state != State::Starting) return;
    LogObjects();
    if (r.args.mode == GameMode::Host) {
        EndHost();
    } else if (asked && r.connected) {
        // A bye goes out only after the welcome; a client still waiting for it just closes the
        // connection.
        if (r.welcomed) Send(0, net::ByeMessage{});
        r.transport->Close(0, net::CloseCode::Leaving);
    }
    const double seconds = Now() - r.startedAt;
    Log::Info(fmt::format("The online session '{}' ended after {} ticks in {:.1f} s: {}",
                          r.args.sessionName, r.stats.ticks, seconds, reason));
    // The goodbyes above and these last figures need the transport, so it is released only after
    // them.
    if (r.transport) r.stats.wire = r.transport->Stats();
    RemoveObjects();
    r.transport.reset();
    r.state = State::Ended;
    // A session that was asked to end leaves no error and does not call OnShutdown.
    if (!asked) {
        r.error = reason;
        NotifyShutdown(reason);
    }
}

void SessionRunner::NotifyShutdown(std::string_view reason) {
    EachCallback([&](SessionCallbacks& sink) { sink.OnShutdown(*this, reason); });
}

void SessionRunner::Shutdown() {
    End(IsServer() ? "the host closed it" : "left", true);
}

void SessionRunner::OnDestroy() {
    Shutdown();
    if (auto* system = Engine::FindSystem<NetSystem>()) system->Remove(*this);
}

void SessionRunner::LogObjects() const {
    for (const Spawned& s : runtime_.objects) {
        const NetworkedObject* o = s.object.Get();
        if (o == nullptr) continue;
        Log::Info(fmt::format("Object {} of player {} is at {}", o->Id(), o->InputAuthority().id,
                              ToString(o->GetTransform().Position())));
    }
}

void SessionRunner::RemoveObjects() {
    for (const Spawned& s : runtime_.objects) {
        if (NetworkedObject* o = s.object.Get()) Destroy(o->GetEntity());
    }
    runtime_.objects.clear();
}

// `prefab` must be a valid index into the session's prefabs and fit in a byte; neither is checked
// here.
NetworkedObject& SessionRunner::SpawnLocal(size_t prefab, uint32_t id, PlayerRef authority,
                                           Vec3 position, Quat rotation) {
    const Entity& original = *runtime_.args.prefabs[prefab];
    Entity& copy = Instantiate(original, position, rotation);
    NetworkedObject* object = copy.GetComponent<NetworkedObject>();
    if (object == nullptr) object = &copy.AddComponent<NetworkedObject>();
    object->Attach(id, authority, *this);
    // IsServer is true only in the Running state, so a host has to reach it before spawning, or
    // its bodies would be made kinematic.
    if (auto* pose = copy.GetComponent<NetworkedTransform>()) pose->Attach(IsServer());
    runtime_.objects.push_back({object, static_cast<uint8_t>(prefab)});
    Log::Info(fmt::format("Spawned object {} ({}) for player {} at {} facing {}", id,
                          original.Name(), authority.id, ToString(position),
                          ToString(rotation * Vec3::Forward())));
    return *object;
}

NetworkedObject* SessionRunner::FindObject(uint32_t id) const {
    for (const Spawned& s : runtime_.objects) {
        NetworkedObject* o = s.object.Get();
        if (o != nullptr && o->Id() == id) return o;
    }
    return nullptr;
}

std::vector<NetworkedObject*> SessionRunner::Objects() const {
    std::vector<NetworkedObject*> out;
    for (const Spawned& s : runtime_.objects) {
        if (NetworkedObject* o = s.object.Get()) out.push_back(o);
    }
    return out;
}

std::vector<PlayerRef> SessionRunner::Players() const {
    std::vector<PlayerRef> out;
    if (runtime_.state != State::Running) return out;
    out.push_back(runtime_.local);
    for (const Peer& p : runtime_.peers) {
        // A peer that has no player number yet is left out.
        if (p.player.IsValid()) out.push_back(p.player);
    }
    return out;
}

// The result points into the runner's own state, so a caller that wants to keep it must copy it,
// as GetInput does.
const NetworkInput* SessionRunner::InputOf(PlayerRef player) const {
    const auto& r = runtime_;
    if (!player.IsValid()) return nullptr;
    if (player == r.local) return r.hasLocalInput ? &r.localInput : nullptr;
    if (!IsServer()) return nullptr;
    for (const Peer& p : r.peers) {
        // A remote player's last input keeps counting for kInputHoldTicks ticks past inputAt,
        // which bridges late or lost packets; after that the player has none.
        if (p.player == player)
            return p.hasInput && r.tick - p.inputAt <= kInputHoldTicks ? &p.input : nullptr;
    }
    return nullptr;
}

net::DropCounts SessionRunner::DropsFrom(std::string_view address) const {
    // A client has only the host to count, so the address is ignored. On a host an unknown address
    // gives empty counts.
    if (runtime_.args.mode == GameMode::Client) return runtime_.hostGuard.Total();
    for (const Peer& p : runtime_.peers) {
        if (p.address == address) return p.guard.Total();
    }
    return {};
}

void SessionRunner::Send(net::PeerId peer, const net::Message& message) {
    auto& r = runtime_;
    if (!r.transport) return;
    // Encode appends, so the shared buffer must be emptied first. Only messages the transport
    // accepts are added to the payload count.
    r.scratch.clear();
    net::Encode(message, r.scratch);
    if (r.transport->Send(peer, net::ChannelOf(net::TypeOf(message)), r.scratch))
        r.stats.payloadSent += r.scratch.size();
}

bool SessionRunner::PollLocalInput() {
    NetworkInput input;
    bool polled = false;
    // All sinks write to the same record, so a later one sees and can overwrite what an earlier
    // one wrote. One live sink is enough for the tick to count as having input, even if it writes
    // nothing.
    EachCallback([&](SessionCallbacks& sink) {
        sink.OnInput(*this, input);
        polled = true;
    });
    runtime_.localInput = input;
    return polled;
}

void SessionRunner::RunTick(bool sendInput) {
    auto& r = runtime_;
    if (r.args.mode == GameMode::Host) {
        ++r.tick;
    } else {
        // Clients count along with the host's snapshots, never backwards, never far ahead.
        r.tick = std::clamp(r.tick + 1, r.snapshotTick, r.snapshotTick + kClientLead);
    }
    ++r.stats.ticks;
    // Polled before the behaviours run, so their GetInput sees this tick's record and not the last
    // one.
    r.hasLocalInput = provideInput_ && PollLocalInput();
    if (r.args.mode == GameMode::Client && sendInput) SendInput();
    RunBehaviours(false);
}

void SessionRunner::RunBehaviours(bool render) {
    const auto start = Clock::now();
    auto& r = runtime_;
    // Behaviours may spawn or remove objects, which changes r.objects; an object spawned during
    // the pass is first called in the next.
    r.walk = r.objects;
    for (const Spawned& s : r.walk) {
        const NetworkedObject* object = s.object.Get();
        if (object == nullptr || object->IsDestroyed()) continue;
        for (const Handle<NetworkedBehaviour>& h : object->Behaviours()) {
            NetworkedBehaviour* b = h.Get();
            if (b == nullptr || !b->IsActiveAndEnabled() || !b->HasStarted()) continue;
            if (render) {
                b->Render();
            } else {
                b->FixedUpdateNetwork();
            }
            // A behaviour may have ended the session, which removes its objects, so the rest of
            // the pass is dropped.
            if (r.state != State::Running) return;
        }
    }
    r.stats.behaviourSeconds += SecondsSince(start);
}

void SessionRunner::NetworkUpdate(int ticks) {
    auto& r = runtime_;
    if (!r.transport) return;
    const auto start = Clock::now();
    const double behavioursBefore = r.stats.behaviourSeconds;
    if (r.args.mode == GameMode::Host) {
        ServiceHost(ticks);
    } else {
        ServiceClient(ticks);
    }
    // Servicing may have ended the session and released the transport.
    if (r.transport) {
        r.transport->Flush();
        r.stats.wire = r.transport->Stats();
    }
    // Behaviour time is counted on its own, so it is taken out here: 5 ms in all with 3 ms of
    // behaviours adds 2 ms.
    r.stats.networkSeconds += SecondsSince(start) - (r.stats.behaviourSeconds - behavioursBefore);
}

void SessionRunner::NetworkRender() {
    // NetworkUpdate needs only a transport and so also serves a session that is still Starting;
    // render callbacks wait until it is Running.
    if (runtime_.state == State::Running) RunBehaviours(true);
}

}  // namespace eng
