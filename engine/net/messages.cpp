/*
 * Turns session messages into bytes and back, and checks received bytes before they become a
 * message. Each packet starts with a type byte. Encode visits the variant with Encoder, which
 * writes that byte and then the fields; Decode reads the byte, checks the size and hands the rest
 * to the decoder for that type. The two sides share no field table, so the order of writes in
 * Encoder must match the order of reads in the decoders. Decoders fill a local message and assign
 * the output last, so a dropped packet leaves it untouched.
 */
#include "engine/net/messages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "engine/net/wire.h"

namespace eng::net {

namespace {

// Sizes count the type byte first, then the fields in wire order. Hello's 8 bytes leave out the
// name, so a 4-letter name makes a packet of 12.
constexpr size_t kHelloFixedBytes = 1 + 2 + 1 + 4;
constexpr size_t kWelcomeBytes = 1 + 4 + 4;
constexpr size_t kRefusalBytes = 1 + 1;
constexpr size_t kSpawnBytes = 1 + 4 + 1 + 4 + 12 + 16;
constexpr size_t kDespawnBytes = 1 + 4;
constexpr size_t kByeBytes = 1;
// A unit rotation may carry rounding, not a different length.
constexpr float kMinQuatNorm2 = 0.81f;
// Both limits are squared lengths, so they allow lengths from 0.9 to 1.1 without taking a root.
constexpr float kMaxQuatNorm2 = 1.21f;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Testing for finite values first keeps NaN and infinity reported as Float; the comparisons below
// would call them Range. A coordinate exactly at the limit passes.
DropReason CheckPosition(Vec3 p) {
    if (!Finite(p)) return DropReason::Float;
    const bool inside = std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate &&
                        std::abs(p.z) <= kMaxCoordinate;
    return inside ? DropReason::None : DropReason::Range;
}

// Only checks: a rotation slightly off unit length is accepted as it came, not renormalised.
DropReason CheckRotation(Quat q) {
    if (!Finite(q)) return DropReason::Float;
    const float norm2 = Quat::Dot(q, q);
    return norm2 >= kMinQuatNorm2 && norm2 <= kMaxQuatNorm2 ? DropReason::None : DropReason::Range;
}

DropReason CheckSpeed(Vec3 v) {
    if (!Finite(v)) return DropReason::Float;
    // Huge finite components may overflow the square to infinity, which still fails the comparison
    // and gives Range.
    return v.SqrMagnitude() <= kMaxSpeed * kMaxSpeed ? DropReason::None : DropReason::Range;
}

// The first problem of several checks, in order.
DropReason FirstOf(std::initializer_list<DropReason> checks) {
    // The checks have all run by now, as they are arguments; this only picks which result to
    // report. A Range position ahead of a Float rotation reports Range.
    for (const DropReason r : checks) {
        if (r != DropReason::None) return r;
    }
    return DropReason::None;
}

DropReason DecodeHello(ByteReader& in, size_t size, Message& out) {
    // The size includes the type byte already consumed. This test must come before the reads, as
    // it guarantees that the version and the length byte are there.
    if (size < kHelloFixedBytes) return DropReason::Size;
    HelloMessage m;
    m.version = in.U16();
    const size_t length = in.U8();
    // The length byte comes from the sender, so it has to agree with the real packet size before
    // that many bytes are read. An overlong name whose size does agree is reported as Name
    // instead.
    if (size != kHelloFixedBytes + length) return DropReason::Size;
    if (length > kMaxSessionName) return DropReason::Name;
    const auto name = in.Bytes(length);
    m.session.assign(name.begin(), name.end());
    m.scene = in.I32();
    out = std::move(m);
    return DropReason::None;
}

DropReason DecodeRefusal(ByteReader& in, Message& out) {
    const uint8_t reason = in.U8();
    // Relies on GameFull and Scene being the lowest and highest reasons; one added beyond Scene is
    // dropped until this test changes.
    if (reason < static_cast<uint8_t>(RefusalReason::GameFull) ||
        reason > static_cast<uint8_t>(RefusalReason::Scene))
        return DropReason::Range;
    out = RefusalMessage{static_cast<RefusalReason>(reason)};
    return DropReason::None;
}

// Decode has already matched the exact packet size, so the reads need no tests of their own. The
// id, prefab and authority pass on unchecked; only position and rotation are validated here.
DropReason DecodeSpawn(ByteReader& in, Message& out) {
    SpawnMessage m;
    m.id = in.U32();
    m.prefab = in.U8();
    m.inputAuthority = in.I32();
    m.position = in.V3();
    m.rotation = in.Q4();
    const DropReason r = FirstOf({CheckPosition(m.position), CheckRotation(m.rotation)});
    if (r != DropReason::None) return r;
    out = m;
    return DropReason::None;
}

DropReason DecodeInput(ByteReader& in, Message& out) {
    InputMessage m;
    m.tick = in.U32();
    const auto record = in.Bytes(NetworkInput::kBytes);
    std::copy(record.begin(), record.end(), m.input.bytes.begin());
    out = m;
    return DropReason::None;
}

DropReason DecodeSnapshot(ByteReader& in, size_t size, const DecodeLimits& limits, Message& out) {
    if (size < kSnapshotHeaderBytes) return DropReason::Size;
    SnapshotMessage m;
    m.tick = in.U32();
    const size_t count = in.U8();
    // Comes before the resize, so a sender cannot make it allocate more than maxObjects entries.
    if (count > limits.maxObjects) return DropReason::Count;
    // Exact, so neither missing nor trailing bytes pass: a count of 2 needs the header plus two
    // whole object states.
    if (size != kSnapshotHeaderBytes + count * kObjectStateBytes) return DropReason::Size;
    m.objects.resize(count);
    for (ObjectState& s : m.objects) {
        s.id = in.U32();
        s.position = in.V3();
        s.rotation = in.Q4();
        s.velocity = in.V3();
        s.angularVelocity = in.V3();
        const DropReason r = FirstOf({CheckPosition(s.position), CheckRotation(s.rotation),
                                      CheckSpeed(s.velocity), CheckSpeed(s.angularVelocity)});
        // One bad object drops the whole snapshot, not just its own entry. Repeated ids are not
        // looked for.
        if (r != DropReason::None) return r;
    }
    out = std::move(m);
    return DropReason::None;
}

// 0 stands for a length that depends on the contents; Decode then leaves the size check to the
// type's own decoder.
size_t FixedSize(MessageType type) {
    switch (type) {
        case MessageType::Welcome:
            return kWelcomeBytes;
        case MessageType::Refusal:
            return kRefusalBytes;
        case MessageType::Spawn:
            return kSpawnBytes;
        case MessageType::Despawn:
            return kDespawnBytes;
        case MessageType::Bye:
            return kByeBytes;
        case MessageType::Input:
            return kInputMessageBytes;
        case MessageType::Hello:
        case MessageType::Snapshot:
            break;
    }
    return 0;
}

// A visitor with one overload per message, so a new variant alternative without one fails to
// compile. It validates nothing, and it borrows the writer, which must outlive it.
struct Encoder {
    ByteWriter& out;

    void operator()(const HelloMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Hello));
        out.U16(m.version);
        // Our own names are short; a longer one would not fit its length byte.
        const size_t length = std::min(m.session.size(), kMaxSessionName);
        // Written after the cut, so the byte matches the characters that follow even when the name
        // was shortened.
        out.U8(static_cast<uint8_t>(length));
        out.Text(std::string_view(m.session).substr(0, length));
        out.I32(m.scene);
    }
    void operator()(const WelcomeMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Welcome));
        out.I32(m.player);
        out.U32(m.hostTick);
    }
    void operator()(const RefusalMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Refusal));
        out.U8(static_cast<uint8_t>(m.reason));
    }
    void operator()(const SpawnMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Spawn));
        out.U32(m.id);
        out.U8(m.prefab);
        out.I32(m.inputAuthority);
        out.V3(m.position);
        out.Q4(m.rotation);
    }
    void operator()(const DespawnMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Despawn));
        out.U32(m.id);
    }
    void operator()(const ByeMessage&) const { out.U8(static_cast<uint8_t>(MessageType::Bye)); }
    void operator()(const InputMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Input));
        out.U32(m.tick);
        out.Bytes(m.input.bytes);
    }
    void operator()(const SnapshotMessage& m) const {
        out.U8(static_cast<uint8_t>(MessageType::Snapshot));
        out.U32(m.tick);
        out.U8(static_cast<uint8_t>(m.objects.size()));
        for (const ObjectState& s : m.objects) {
            out.U32(s.id);
            out.V3(s.position);
            out.Q4(s.rotation);
            out.V3(s.velocity);
            out.V3(s.angularVelocity);
        }
    }
};

}  // namespace

const char* ToString(RefusalReason reason) {
    switch (reason) {
        case RefusalReason::GameFull:
            return "game full";
        case RefusalReason::Version:
            return "another version of the game";
        case RefusalReason::SessionName:
            return "another session";
        case RefusalReason::Scene:
            return "another scene";
    }
    return "refused";
}

MessageType TypeOf(const Message& message) {
    // Works only while the variant lists its alternatives in the order of the enum's values,
    // starting at 1: index 0 becomes type 1. Reordering either one alone would mislabel messages.
    return static_cast<MessageType>(message.index() + 1);
}

Channel ChannelOf(MessageType type) {
    return type == MessageType::Input || type == MessageType::Snapshot ? Channel::Unreliable
                                                                       : Channel::Reliable;
}

// Bye is in both this set and the host's, as either side may leave.
bool SentByClient(MessageType type) {
    return type == MessageType::Hello || type == MessageType::Input || type == MessageType::Bye;
}

bool SentByHost(MessageType type) {
    // Defined by exclusion, so a newly added type counts as sent by the host until it is named
    // here.
    return type != MessageType::Hello && type != MessageType::Input;
}

void Encode(const Message& message, std::vector<uint8_t>& out) {
    ByteWriter writer(out);
    std::visit(Encoder{writer}, message);
}

std::vector<uint8_t> Encode(const Message& message) {
    std::vector<uint8_t> out;
    Encode(message, out);
    return out;
}

// Returns None with the message in out, or the reason for the drop. Which side may send a type,
// and on which channel, is not tested here; SentByClient, SentByHost and ChannelOf answer that.
DropReason Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits, Message& out) {
    if (bytes.empty()) return DropReason::Size;
    const uint8_t typeByte = bytes[0];
    // Makes the cast below yield a known type, provided Hello and Snapshot stay the lowest and
    // highest values with no gaps between.
    if (typeByte < static_cast<uint8_t>(MessageType::Hello) ||
        typeByte > static_cast<uint8_t>(MessageType::Snapshot))
        return DropReason::Type;
    const auto type = static_cast<MessageType>(typeByte);
    ByteReader in(bytes.subspan(1));
    const size_t fixed = FixedSize(type);
    // Longer packets fail as well as shorter ones: a Despawn is exactly 5 bytes, so 4 or 6 give
    // Size.
    if (fixed != 0 && bytes.size() != fixed) return DropReason::Size;
    switch (type) {
        case MessageType::Hello:
            return DecodeHello(in, bytes.size(), out);
        case MessageType::Welcome: {
            WelcomeMessage m;
            m.player = in.I32();
            m.hostTick = in.U32();
            out = m;
            return DropReason::None;
        }
        case MessageType::Refusal:
            return DecodeRefusal(in, out);
        case MessageType::Spawn:
            return DecodeSpawn(in, out);
        case MessageType::Despawn:
            out = DespawnMessage{in.U32()};
            return DropReason::None;
        case MessageType::Bye:
            out = ByeMessage{};
            return DropReason::None;
        case MessageType::Input:
            return DecodeInput(in, out);
        case MessageType::Snapshot:
            return DecodeSnapshot(in, bytes.size(), limits, out);
    }
    return DropReason::Type;
}

}  // namespace eng::net
