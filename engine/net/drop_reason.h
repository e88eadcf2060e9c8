#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace eng::net {

// Why a packet from a peer was dropped instead of used.
enum class DropReason : uint8_t {
    None,     // not dropped
    Type,     // unknown type, or a type this side never receives, or on the wrong channel
    Size,     // not exactly the size its type and counts give
    Tick,     // older than the peer's last, or too far ahead
    Id,       // names an object or player that does not exist (or already does)
    Count,    // more entries than the session has places for
    Float,    // a number that is not finite
    Range,    // a value outside what it may hold
    Rate,     // more inputs in a tick than a player can send
    Order,    // out of the session's order (before the hello, a second hello, ...)
    Name,     // another session's name
    Version,  // another protocol version
    Build,    // another scene (build index)
};

inline constexpr size_t kDropReasonCount = static_cast<size_t>(DropReason::Build) + 1;

const char* ToString(DropReason reason);

// Packets dropped, by reason.
class DropCounts {
public:
    void Add(DropReason reason) { ++counts_[static_cast<size_t>(reason)]; }
    uint32_t Of(DropReason reason) const { return counts_[static_cast<size_t>(reason)]; }
    uint32_t Total() const;
    bool Empty() const { return Total() == 0; }
    void Clear() { counts_ = {}; }
    // "rate 12, size 3", in the order of the reasons; "none" when empty.
    std::string Text() const;

private:
    std::array<uint32_t, kDropReasonCount> counts_{};
};

}  // namespace eng::net
