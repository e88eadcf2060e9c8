#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/net/messages.h"
#include "engine/net/transport.h"

namespace eng::testing {

// A session peer driven by hand, on the session's own transport: tests and benchmarks speak the
// protocol with it, break it on purpose, or play the host. Nothing happens until Pump().
class RawPeer {
public:
    // A client of a session on this machine's `port`.
    static std::unique_ptr<RawPeer> Connect(uint16_t port);
    // A stand-in host on a free port of this machine.
    static std::unique_ptr<RawPeer> Listen(size_t peers = 8);

    // Takes what has arrived: connections, closes, and messages (decoded; undecodable ones are
    // counted).
    void Pump();
    bool Connected() const { return connected_; }
    bool Closed() const { return closed_; }
    net::CloseCode CloseReason() const { return closeCode_; }
    // The other side's view of us ("127.0.0.1:port"); for a stand-in host, its own port.
    std::string Address() const;
    uint16_t Port() const;

    void Send(std::span<const uint8_t> bytes, net::Channel channel = net::Channel::Reliable);
    void Send(const net::Message& message);
    void Close(net::CloseCode code = net::CloseCode::Leaving);
    void Flush();

    // The latest message of a type that has come, null before the first. Only the latest of each
    // type is kept, so a peer that listens for long holds no history.
    template <class T>
    const T* Last() const {
        const auto& slot = latest_[net::Message(T{}).index()];
        return slot ? std::get_if<T>(&*slot) : nullptr;
    }
    int Count(net::MessageType type) const { return counts_[static_cast<size_t>(type)]; }
    int Undecodable() const { return undecodable_; }
    net::TransportStats Wire() const { return transport_->Stats(); }

private:
    explicit RawPeer(std::unique_ptr<net::Transport> transport);

    std::unique_ptr<net::Transport> transport_;
    net::PeerId peer_ = 0;
    bool connected_ = false;
    bool closed_ = false;
    net::CloseCode closeCode_ = net::CloseCode::None;
    std::array<std::optional<net::Message>, std::variant_size_v<net::Message>> latest_;
    std::array<int, std::variant_size_v<net::Message> + 1> counts_{};
    int undecodable_ = 0;
};

}  // namespace eng::testing
