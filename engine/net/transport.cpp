/*
 * Wraps one ENet host, either a listening one or a client with a single peer, behind calls that
 * name peers by slot. Listen and Connect start ENet, resolve the address and create the host, and
 * give null with a reason when a step fails. From then on Poll does the receiving and hands out
 * one event per call, while Send only queues: its bytes leave at the next Poll, Flush or Close.
 * The owner therefore has to keep polling, or neither packets nor timeouts are noticed.
 */
#include "engine/net/transport.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng::net {

namespace {

constexpr enet_uint32 kTimeoutMinMs = 2000;
constexpr enet_uint32 kTimeoutMaxMs = 5000;

// A failed start is remembered: the body runs once, so each later call finds `ready` still false
// and reports the error again without another try. The shutdown is registered only after a start
// that worked.
bool InitialiseOnce(std::string& error) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = enet_initialize() == 0;
        if (ready) std::atexit(enet_deinitialize);
    });
    if (!ready) error = "the network library could not start";
    return ready;
}

bool Resolve(std::string_view address, uint16_t port, ENetAddress& out, std::string& error) {
    // A string_view need not end in a null, which ENet's C string parameter needs, hence the copy.
    const std::string host(address);
    if (enet_address_set_host(&out, host.c_str()) != 0) {
        error = fmt::format("'{}' is not an address this machine can reach", host);
        return false;
    }
    out.port = port;
    return true;
}

// enet_host_create fills in ENet's own defaults, so this has to run after it. The packet limit
// binds outgoing packets too: Send returns false for a larger one.
void SetLimits(ENetHost& host) {
    host.maximumPacketSize = kMaxPacketBytes;
    host.maximumWaitingData = Transport::kMaxWaitingBytes;
}

}  // namespace

const char* ToString(CloseCode code) {
    switch (code) {
        // ENet reports a peer that timed out with data 0, which Poll turns into None.
        case CloseCode::None:
            return "connection lost";
        case CloseCode::Leaving:
            return "left";
        case CloseCode::Refused:
            return "refused";
        case CloseCode::Kicked:
            return "sent away";
        case CloseCode::HostClosed:
            return "the host ended the session";
    }
    // Poll casts the code from the wire unchecked, so a value such as 9, which names no
    // enumerator, ends up here.
    return "closed";
}

struct Transport::Impl {
    ENetHost* host = nullptr;
    std::vector<uint8_t> received;
    // Mutable so that the const Stats can drain ENet's counters before it answers.
    mutable TransportStats stats;

    ~Impl() {
        if (host != nullptr) enet_host_destroy(host);
    }
    // Null for a slot past the end. A slot in range may still have no connection, so Send checks
    // the state as well. A client has one slot, so only id 0 gives a peer.
    ENetPeer* Peer(PeerId id) const {
        return host != nullptr && id < host->peerCount ? &host->peers[id] : nullptr;
    }
    PeerId IdOf(const ENetPeer* peer) const { return static_cast<PeerId>(peer - host->peers); }
    // ENet's counters are 32-bit: moved into ours as they grow.
    void TakeCounters() const {
        // Adding and then zeroing counts each byte once: 300 bytes at one call and 200 more by the
        // next make 500.
        stats.sentBytes += host->totalSentData;
        stats.receivedBytes += host->totalReceivedData;
        stats.sentDatagrams += host->totalSentPackets;
        stats.receivedDatagrams += host->totalReceivedPackets;
        host->totalSentData = host->totalReceivedData = 0;
        host->totalSentPackets = host->totalReceivedPackets = 0;
    }
};

Transport::Transport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Transport::~Transport() {
    // Sends what is still queued. Impl destroys the host right after this body, and that drops the
    // peers without telling them.
    if (impl_->host != nullptr) enet_host_flush(impl_->host);
}

std::unique_ptr<Transport> Transport::Listen(std::string_view address, uint16_t port, size_t peers,
                                             std::string& error) {
    ENetAddress at{};
    if (!InitialiseOnce(error) || !Resolve(address, port, at, error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->host = enet_host_create(&at, peers, kChannelCount, 0, 0);
    if (impl->host == nullptr) {
        error = fmt::format("cannot listen on {}:{} (in use, or not an address of this machine)",
                            address, port);
        return nullptr;
    }
    SetLimits(*impl->host);
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<Transport>(new Transport(std::move(impl)));
}

std::unique_ptr<Transport> Transport::Connect(std::string_view address, uint16_t port,
                                              std::string& error) {
    ENetAddress at{};
    if (!InitialiseOnce(error) || !Resolve(address, port, at, error)) return nullptr;
    auto impl = std::make_unique<Impl>();
    // Without an address the host takes no incoming connections. Its one slot is for the peer
    // connected to below, and the zeros leave the bandwidth unlimited.
    impl->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (impl->host == nullptr) {
        error = "cannot open a network socket";
        return nullptr;
    }
    SetLimits(*impl->host);
    ENetPeer* peer = enet_host_connect(impl->host, &at, kChannelCount, 0);
    if (peer == nullptr) {
        error = fmt::format("cannot connect to {}:{}", address, port);
        return nullptr;
    }
    // Set before the handshake, so that an attempt nobody answers also ends in a Disconnect event
    // within these limits and not ENet's longer ones. The 0 keeps ENet's default retry limit.
    enet_peer_timeout(peer, 0, kTimeoutMinMs, kTimeoutMaxMs);
    return std::unique_ptr<Transport>(new Transport(std::move(impl)));
}

uint16_t Transport::LocalPort() const {
    ENetAddress at{};
    // Asks the socket itself, since Listen may have been given port 0 and the system then chose
    // the port.
    return enet_socket_get_address(impl_->host->socket, &at) == 0 ? at.port : 0;
}

bool Transport::Poll(TransportEvent& event) {
    ENetEvent e;
    const int got = enet_host_service(impl_->host, &e, 0);
    impl_->TakeCounters();
    // A failure (negative) looks the same to the caller as no event (0), and `event` is left
    // untouched in both cases.
    if (got <= 0) return false;
    event = {};
    event.peer = impl_->IdOf(e.peer);
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            enet_peer_timeout(e.peer, 0, kTimeoutMinMs, kTimeoutMaxMs);
            // Inputs and snapshots are small and each supersedes the last: ENet's throttle would
            // only hold some back at random when the round trip wobbles.
            enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            event.kind = TransportEvent::Kind::Connect;
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            event.kind = TransportEvent::Kind::Disconnect;
            event.code = static_cast<CloseCode>(e.data);
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            event.kind = TransportEvent::Kind::Receive;
            event.channel = static_cast<Channel>(e.channelID);
            // Copied into a buffer that Impl keeps, so the packet can be freed here while
            // `event.data` still points at live bytes. The next packet received overwrites them.
            impl_->received.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            event.data = impl_->received;
            enet_packet_destroy(e.packet);
            break;
        case ENET_EVENT_TYPE_NONE:
            return false;
    }
    return true;
}

bool Transport::Send(PeerId id, Channel channel, std::span<const uint8_t> bytes) {
    ENetPeer* peer = impl_->Peer(id);
    // Close moves a connected peer out of this state, so nothing more can be queued behind a
    // close.
    if (peer == nullptr || peer->state != ENET_PEER_STATE_CONNECTED) return false;
    const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (packet == nullptr) return false;
    // ENet takes the packet over only when this succeeds; otherwise it is still ours to free. The
    // enumerator's value is used as ENet's channel number.
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

void Transport::Close(PeerId id, CloseCode code) {
    ENetPeer* peer = impl_->Peer(id);
    if (peer == nullptr) return;
    const auto data = static_cast<enet_uint32>(code);
    if (code == CloseCode::Kicked) {
        // At once: from now on nothing it sends is taken.
        enet_peer_disconnect(peer, data);
    } else {
        // After what was sent before (a bye, a refusal) has arrived: a close that overtook it
        // would make the other side drop it unread.
        enet_peer_disconnect_later(peer, data);
    }
    // Starts the close now instead of at the next Poll.
    enet_host_flush(impl_->host);
}

void Transport::Flush() {
    enet_host_flush(impl_->host);
    impl_->TakeCounters();
}

std::string Transport::AddressOf(PeerId id) const {
    const ENetPeer* peer = impl_->Peer(id);
    if (peer == nullptr) return "?";
    char ip[64] = {};
    if (enet_address_get_host_ip(&peer->address, ip, sizeof ip) != 0) return "?";
    return fmt::format("{}:{}", ip, peer->address.port);
}

TransportStats Transport::Stats() const {
    impl_->TakeCounters();
    return impl_->stats;
}

}  // namespace eng::net
