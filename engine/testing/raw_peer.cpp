/*
 * Drives a raw transport by hand over the loopback address. Connect and Listen create the peer,
 * and Pump then drains transport events into the connection state, the message counts and the
 * latest message of each type. Sending and closing go to the peer recorded by Pump, so pump until
 * Connected() first.
 */
#include "engine/testing/raw_peer.h"

#include <fmt/format.h>

namespace eng::testing {

RawPeer::RawPeer(std::unique_ptr<net::Transport> transport) : transport_(std::move(transport)) {}

std::unique_ptr<RawPeer> RawPeer::Connect(uint16_t port) {
    std::string error;
    auto transport = net::Transport::Connect("127.0.0.1", port, error);
    return transport ? std::unique_ptr<RawPeer>(new RawPeer(std::move(transport))) : nullptr;
}

std::unique_ptr<RawPeer> RawPeer::Listen(size_t peers) {
    std::string error;
    // Port 0 lets the system pick a free port; Port() and Address() report which.
    auto transport = net::Transport::Listen("127.0.0.1", 0, peers, error);
    return transport ? std::unique_ptr<RawPeer>(new RawPeer(std::move(transport))) : nullptr;
}

void RawPeer::Pump() {
    net::TransportEvent e;
    while (transport_->Poll(e)) {
        switch (e.kind) {
            case net::TransportEvent::Kind::Connect:
                // With several clients on a listening peer, the newest connection becomes the
                // target of Send and Close.
                peer_ = e.peer;
                connected_ = true;
                closed_ = false;
                break;
            case net::TransportEvent::Kind::Disconnect:
                closed_ = true;
                connected_ = false;
                closeCode_ = e.code;
                break;
            case net::TransportEvent::Kind::Receive: {
                net::Message message;
                if (net::Decode(e.data, {net::kMaxSnapshotObjects}, message) ==
                    net::DropReason::None) {
                    // Counted before the move on the next line, while the message is still intact.
                    // Counts are indexed by message type, the latest messages by variant index.
                    ++counts_[static_cast<size_t>(net::TypeOf(message))];
                    latest_[message.index()] = std::move(message);
                } else {
                    ++undecodable_;
                }
                break;
            }
        }
    }
}

std::string RawPeer::Address() const {
    return fmt::format("127.0.0.1:{}", transport_->LocalPort());
}

uint16_t RawPeer::Port() const {
    return transport_->LocalPort();
}

void RawPeer::Send(std::span<const uint8_t> bytes, net::Channel channel) {
    transport_->Send(peer_, channel, bytes);
}

void RawPeer::Send(const net::Message& message) {
    Send(net::Encode(message), net::ChannelOf(net::TypeOf(message)));
}

void RawPeer::Close(net::CloseCode code) {
    transport_->Close(peer_, code);
}

void RawPeer::Flush() {
    transport_->Flush();
}

}  // namespace eng::testing
