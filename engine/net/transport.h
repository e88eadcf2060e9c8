#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/messages.h"

namespace eng::net {

// A peer of the transport, by its slot.
using PeerId = uint32_t;

// Why a connection was closed, sent along with the close.
enum class CloseCode : uint32_t {
    None = 0,
    Leaving = 1,    // the peer left of its own accord
    Refused = 2,    // the host refused the join (the refusal says why)
    Kicked = 3,     // the host sent a misbehaving peer away
    HostClosed = 4  // the host ended the session
};
const char* ToString(CloseCode code);

struct TransportStats {
    uint64_t sentBytes = 0;  // on the wire: UDP payloads, ENet's headers included
    uint64_t receivedBytes = 0;
    uint64_t sentDatagrams = 0;
    uint64_t receivedDatagrams = 0;
};

struct TransportEvent {
    enum class Kind { Connect, Disconnect, Receive };
    Kind kind = Kind::Receive;
    PeerId peer = 0;
    Channel channel = Channel::Reliable;
    std::span<const uint8_t> data;  // valid until the next Poll
    CloseCode code = CloseCode::None;
};

// The session's transport on ENet, with its limits set small: two channels, packets of at most
// kMaxPacketBytes, 64 KB waiting per peer, peers time out after 2 to 5 s without an answer. ENet's
// packet throttle is off: no unreliable packet is held back.
class Transport {
public:
    static constexpr size_t kMaxWaitingBytes = 64 * 1024;

    // A host listening on address:port (port 0 picks a free one) for at most `peers` peers. Null
    // with `error` set when it cannot.
    static std::unique_ptr<Transport> Listen(std::string_view address, uint16_t port, size_t peers,
                                             std::string& error);
    // A client connecting to address:port; the connection's outcome comes as an event.
    static std::unique_ptr<Transport> Connect(std::string_view address, uint16_t port,
                                              std::string& error);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    uint16_t LocalPort() const;
    // The next event, false when none is waiting. Never blocks.
    bool Poll(TransportEvent& event);
    // Reliable on Channel::Reliable, unreliable and sequenced on Channel::Unreliable.
    bool Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes);
    // Closes a connection with `code`: a peer sent away (Kicked) at once, its packets not taken
    // any more; otherwise once what was sent before has arrived.
    void Close(PeerId peer, CloseCode code);
    // Sends what is queued now.
    void Flush();
    std::string AddressOf(PeerId peer) const;
    TransportStats Stats() const;

private:
    struct Impl;
    explicit Transport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::net
