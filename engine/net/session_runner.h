#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/net/messages.h"
#include "engine/net/network_input.h"
#include "engine/net/peer_guard.h"
#include "engine/net/player_ref.h"
#include "engine/net/session_address.h"
#include "engine/net/transport.h"

namespace eng {

class Entity;
class NetworkedObject;
class SessionCallbacks;
class SessionSceneManager;

// How a session starts.
struct SessionArgs {
    GameMode mode = GameMode::Host;
    std::string sessionName;
    int scene = 0;  // the build index every peer must have loaded
    Handle<SessionSceneManager> sceneManager;
    // The templates this session spawns, the same list in the same order on every peer.
    std::vector<Handle<Entity>> prefabs;
    // Players at most, the host included: also the most objects a snapshot may carry.
    int maxPlayers = 8;
    // The game's check of its input record: None to take it, else why not (float, range).
    std::function<net::DropReason(const NetworkInput&)> checkInput;
    // Empty: SessionAddress::Default().
    std::optional<SessionAddress> address;
};

// What a session did, for the log and the benchmarks.
struct SessionStats {
    uint64_t ticks = 0;
    uint64_t inputsSent = 0;      // client
    uint64_t inputsTaken = 0;     // host, from every client
    uint64_t snapshotsSent = 0;   // host, to every client
    uint64_t snapshotsTaken = 0;  // client
    uint64_t payloadSent = 0;     // our messages' bytes, without ENet's headers
    uint64_t payloadReceived = 0;
    uint64_t inputPayload = 0;     // input bytes sent (client) or taken (host)
    uint64_t snapshotPayload = 0;  // snapshot bytes sent (host) or taken (client)
    uint64_t objectStatesSent = 0;
    double networkSeconds = 0;    // the session's own work: packets, checks, snapshots
    double behaviourSeconds = 0;  // the game's tick and render callbacks
    net::TransportStats wire;
};

// An online session on this peer: a host that simulates and spawns everything and takes each
// player's input, or a client that sends its input and shows the host's snapshots. It ticks once
// per fixed step (50 Hz) after the frame's fixed steps, calls the networked behaviours of its
// objects on each tick and each rendered frame, and checks every packet before it is used:
// anything malformed, out of order, stale or too frequent is dropped and counted per peer, and a
// peer that keeps at it is sent away.
class SessionRunner : public Component {
public:
    enum class State { Idle, Starting, Running, Failed, Ended };

    // Inputs past this many ticks ahead of the host are not for this session.
    static constexpr uint32_t kMaxTicksAhead = 50;
    // A client's ticks run at most this far ahead of the newest snapshot.
    static constexpr uint32_t kClientLead = 10;
    // Clients show the host's objects this many ticks behind its newest snapshot.
    static constexpr double kInterpolationTicks = 2;
    // A client's input drives its car for this many ticks after it came, if no newer one comes.
    static constexpr uint32_t kInputHoldTicks = 10;
    static constexpr double kStartSeconds = 10;

    // Whether this peer polls its local input every tick (SessionCallbacks::OnInput).
    void SetProvideInput(bool provide) { provideInput_ = provide; }
    bool ProvidesInput() const { return provideInput_; }

    // `sink` implements SessionCallbacks; it is called while it lives.
    void AddCallbacks(Component& sink);
    // Starts the session; it is done once IsStartDone() (then IsRunning() or the error).
    void StartGame(SessionArgs args);
    bool IsStartDone() const { return runtime_.state != State::Starting; }
    bool IsRunning() const { return runtime_.state == State::Running; }
    State GetState() const { return runtime_.state; }
    // Why the start failed or the session ended, empty when it did not.
    const std::string& Error() const { return runtime_.error; }
    // Leaves the session (a client says bye; a host ends it for everyone) and removes every
    // object it spawned. Harmless when not running.
    void Shutdown();

    bool IsServer() const;
    bool IsClient() const;
    PlayerRef LocalPlayer() const { return runtime_.local; }
    uint32_t Tick() const { return runtime_.tick; }
    float DeltaTime() const;
    // The port the host listens on (its own pick when asked for port 0); 0 elsewhere.
    uint16_t Port() const;
    const SessionArgs& Args() const { return runtime_.args; }

    // The host only: spawns `prefab` (one of the session's templates) on every peer with
    // `inputAuthority` driving it. Null, with an error logged, elsewhere or when it cannot.
    NetworkedObject* Spawn(const Entity& prefab, Vec3 position, Quat rotation,
                           PlayerRef inputAuthority);
    // The host only: removes the object on every peer.
    void Despawn(NetworkedObject& object);
    NetworkedObject* FindObject(uint32_t id) const;
    std::vector<NetworkedObject*> Objects() const;
    // The players in the session (the host's view; a client knows itself).
    std::vector<PlayerRef> Players() const;
    // This tick's input of `player`: on the host every player's, elsewhere the local one's.
    const NetworkInput* InputOf(PlayerRef player) const;

    const SessionStats& Stats() const { return runtime_.stats; }
    // Drops so far: by peer on the host (the peer's address), from the host on a client.
    net::DropCounts DropsFrom(std::string_view address) const;

    // Called by the frame: the packets and `ticks` network ticks of this frame, then the render
    // callbacks.
    void NetworkUpdate(int ticks);
    void NetworkRender();

    void OnDestroy() override;

private:
    struct Peer {
        net::PeerId id = 0;
        std::string address;
        PlayerRef player;
        net::PeerGuard guard{0};
        bool closing = false;
        bool tickSeen = false;
        uint32_t lastTick = 0;  // of its last input taken
        NetworkInput input;
        uint32_t inputAt = 0;  // host tick it came in
        bool hasInput = false;
        uint64_t inputsTaken = 0;
    };

    struct Spawned {
        Handle<NetworkedObject> object;
        uint8_t prefab = 0;
    };

    // session_runner.cpp
    void Fail(std::string reason);
    void End(std::string reason, bool asked);
    void NotifyShutdown(std::string_view reason);
    void Register();
    void LogObjects() const;
    void RemoveObjects();
    NetworkedObject& SpawnLocal(size_t prefab, uint32_t id, PlayerRef authority, Vec3 position,
                                Quat rotation);
    // One network tick; a client sends its input of the tick when `sendInput` says so.
    void RunTick(bool sendInput);
    void RunBehaviours(bool render);
    void EachCallback(const std::function<void(SessionCallbacks&)>& call);
    bool PollLocalInput();
    void Send(net::PeerId peer, const net::Message& message);
    static double Now();
    double TickRate() const;

    // session_runner_host.cpp
    void StartHost();
    void ServiceHost(int ticks);
    void HostPacket(Peer& peer, net::Channel channel, std::span<const uint8_t> bytes);
    void HostHello(Peer& peer, const net::HelloMessage& hello);
    void HostInput(Peer& peer, const net::InputMessage& input);
    void Refuse(Peer& peer, net::RefusalReason reason);
    void Join(Peer& peer);
    void Leave(Peer& peer, std::string_view how);
    void SendSnapshot();
    void CheckPeers();
    void SummariseDrops();
    void EndHost();
    Peer* FindPeer(net::PeerId id);
    std::optional<size_t> PrefabIndex(const Entity& prefab) const;

    // session_runner_client.cpp
    void StartClient();
    void ServiceClient(int ticks);
    void ClientPacket(net::Channel channel, std::span<const uint8_t> bytes);
    net::DropReason ClientWelcome(const net::WelcomeMessage& welcome);
    net::DropReason ClientSpawn(const net::SpawnMessage& spawn);
    net::DropReason ClientDespawn(const net::DespawnMessage& despawn);
    net::DropReason ClientSnapshot(net::SnapshotMessage& snapshot);
    void SendInput();
    void FollowSnapshots();
    void CheckHost();

    struct Runtime {
        State state = State::Idle;
        SessionArgs args;
        SessionAddress address;
        std::unique_ptr<net::Transport> transport;
        std::string error;
        PlayerRef local;
        uint32_t tick = 0;
        bool registered = false;
        bool endReported = false;
        std::vector<Handle<Component>> callbacks;
        std::vector<Spawned> objects;  // in spawn order
        std::vector<Spawned> walk;     // reused while calling behaviours
        NetworkInput localInput;
        bool hasLocalInput = false;
        double startedAt = 0;
        double nextSummaryAt = 0;
        uint64_t ticksAtSummary = 0;
        std::vector<uint8_t> scratch;
        net::SnapshotMessage snapshot;  // reused by the host
        SessionStats stats;
        // Host.
        std::vector<Peer> peers;
        uint32_t nextObjectId = 1;
        int32_t nextPlayer = 1;
        bool hostJoined = false;
        // Client.
        net::PeerGuard hostGuard{0};
        bool connected = false;
        bool welcomed = false;
        uint32_t snapshotTick = 0;
        double snapshotAt = 0;
        double showTick = 0;
        bool showing = false;
    };
    bool provideInput_ = false;
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
