/*
 * Checks the binary message format in both directions: Encode turns a Message into bytes, and
 * Decode turns bytes back or names the reason for dropping them. Good messages are compared by
 * encoding them a second time. Bad packets mostly come from helpers that write raw fields through
 * ByteWriter, so a count or length can disagree with what follows it. The helpers repeat the field
 * order by hand, and a change to a message's layout has to be made in them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/net/messages.h"
#include "engine/net/wire.h"

namespace eng::net {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The first car's position and velocity hold different numbers, so mixing up the two fields would
// change the bytes.
SnapshotMessage TwoCars() {
    SnapshotMessage s{77, {}};
    s.objects.push_back({1, {1, 2, 3}, Quat::Euler(0, 90, 0), {4, 5, 6}, {0, 1, 0}});
    s.objects.push_back({2, {-10, 0.5f, 30}, Quat::Identity(), {}, {}});
    return s;
}

TEST(MessagesTest, EveryMessageReadsBackAsWritten) {
    InputMessage input{12345, {}};
    input.input.bytes[0] = 0xAB;
    input.input.bytes[15] = 0xCD;
    const std::vector<Message> messages = {
        HelloMessage{kProtocolVersion, "TestRoom", 2},
        WelcomeMessage{3, 4000},
        RefusalMessage{RefusalReason::GameFull},
        SpawnMessage{9, 0, 2, {35.5f, 0, 12}, Quat::Euler(0, 45, 0)},
        DespawnMessage{9},
        ByeMessage{},
        input,
        TwoCars(),
    };
    for (const Message& m : messages) {
        const std::vector<uint8_t> bytes = Encode(m);
        ASSERT_LE(bytes.size(), kMaxPacketBytes);
        Message back;
        ASSERT_EQ(Decode(bytes, {}, back), DropReason::None) << static_cast<int>(TypeOf(m));
        // Comparing bytes covers the variant's types with one check and needs no equality operator
        // on them.
        EXPECT_EQ(Encode(back), bytes) << static_cast<int>(TypeOf(m));
    }
    // Ties the size constants to what the encoder really writes; a new field without a new
    // constant fails here.
    EXPECT_EQ(Encode(input).size(), kInputMessageBytes);
    EXPECT_EQ(Encode(TwoCars()).size(), kSnapshotHeaderBytes + 2 * kObjectStateBytes);
}

TEST(MessagesTest, FieldsAreLittleEndianOnTheWire) {
    const std::vector<uint8_t> bytes = Encode(WelcomeMessage{0x01020304, 0xA0B0C0D0});
    // The type byte 2 comes first, then 0x01020304 as 4, 3, 2, 1 and the second number likewise
    // from its low byte.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0}));
}

// Writes a spawn with the given pose, bypassing the encoder's own types.
std::vector<uint8_t> Spawn(Vec3 p, Quat q) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.U8(static_cast<uint8_t>(MessageType::Spawn));
    // The fields before the pose are acceptable, so the reason Decode gives comes from the pose
    // under test.
    w.U32(1);
    w.U8(0);
    w.I32(0);
    w.V3(p);
    w.Q4(q);
    return bytes;
}

// The count byte and the number of entries written are separate: Snapshot(2, 1) claims two objects
// and carries one.
std::vector<uint8_t> Snapshot(uint8_t count, size_t entries, Vec3 velocity = {}) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.U8(static_cast<uint8_t>(MessageType::Snapshot));
    w.U32(10);
    w.U8(count);
    for (size_t i = 0; i < entries; ++i) {
        w.U32(static_cast<uint32_t>(i + 1));
        w.V3({});
        w.Q4(Quat::Identity());
        w.V3(velocity);
        w.V3({});
    }
    return bytes;
}

// The declared length need not match the name. Hello(9, "TestRoom") claims 9 characters but writes
// 8, so the name would swallow one byte of the number after it and leave that too short.
std::vector<uint8_t> Hello(size_t declared, const std::string& name) {
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    w.U8(static_cast<uint8_t>(MessageType::Hello));
    w.U16(kProtocolVersion);
    w.U8(static_cast<uint8_t>(declared));
    w.Text(name);
    w.I32(2);
    return bytes;
}

// A negative change cuts bytes off the end, a positive one adds zeros. The sum is done in int so
// that a negative change works; it must not cut more than the message holds.
std::vector<uint8_t> Resized(const Message& m, int change) {
    std::vector<uint8_t> bytes = Encode(m);
    bytes.resize(static_cast<size_t>(static_cast<int>(bytes.size()) + change));
    return bytes;
}

TEST(MessagesTest, MalformedPacketsAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DropReason reason;
    };
    // Each packet should be wrong in one way, or the reason would depend on the order of the
    // checks. The 40-letter name and the nine objects therefore come with matching lengths,
    // leaving only the limit to fail. {0, 1, 2} shows that an unknown type is named before any
    // size is judged.
    const std::vector<Case> cases = {
        {"empty", {}, DropReason::Size},
        {"type 0", {0, 1, 2}, DropReason::Type},
        {"type 200", {200}, DropReason::Type},
        {"welcome short", Resized(WelcomeMessage{}, -1), DropReason::Size},
        {"input short", Resized(InputMessage{}, -1), DropReason::Size},
        {"input long", Resized(InputMessage{}, 1), DropReason::Size},
        {"bye with a tail", Resized(ByeMessage{}, 3), DropReason::Size},
        {"hello shorter than its name", Hello(9, "TestRoom"), DropReason::Size},
        {"hello name too long", Hello(40, std::string(40, 'x')), DropReason::Name},
        {"spawn at NaN", Spawn({kNaN, 0, 0}, Quat::Identity()), DropReason::Float},
        {"spawn at +inf", Spawn({0, kInf, 0}, Quat::Identity()), DropReason::Float},
        {"spawn turned -inf", Spawn({}, {0, 0, 0, -kInf}), DropReason::Float},
        {"spawn far away", Spawn({2e5f, 0, 0}, Quat::Identity()), DropReason::Range},
        {"spawn with no rotation", Spawn({}, {0, 0, 0, 0}), DropReason::Range},
        {"snapshot over the limit", Snapshot(9, 9), DropReason::Count},
        {"snapshot short of its count", Snapshot(2, 1), DropReason::Size},
        {"snapshot NaN speed", Snapshot(1, 1, {0, kNaN, 0}), DropReason::Float},
        {"snapshot absurd speed", Snapshot(1, 1, {0, 0, 1e6f}), DropReason::Range},
        {"refusal of no reason", {3, 0}, DropReason::Range},
        {"refusal of an unknown reason", {3, 77}, DropReason::Range},
    };
    for (const Case& c : cases) {
        // A marker value: Decode must not touch its output when it refuses a packet, so the Bye
        // has to be there afterwards.
        Message out = ByeMessage{};
        EXPECT_EQ(Decode(c.bytes, {8}, out), c.reason) << c.what;
        EXPECT_TRUE(std::holds_alternative<ByeMessage>(out)) << c.what << ": left as it was";
    }
}

TEST(MessagesTest, ReliableAndUnreliableChannelsAndDirections) {
    EXPECT_EQ(ChannelOf(MessageType::Input), Channel::Unreliable);
    EXPECT_EQ(ChannelOf(MessageType::Snapshot), Channel::Unreliable);
    EXPECT_EQ(ChannelOf(MessageType::Spawn), Channel::Reliable);
    EXPECT_TRUE(SentByClient(MessageType::Hello));
    EXPECT_FALSE(SentByClient(MessageType::Snapshot));
    EXPECT_FALSE(SentByHost(MessageType::Input));
    // Bye may come from either side, so both direction checks have to accept it.
    EXPECT_TRUE(SentByClient(MessageType::Bye) && SentByHost(MessageType::Bye));
    // The biggest snapshot still fits one packet.
    SnapshotMessage full;
    // Default objects are enough, since an entry takes the same number of bytes whatever its
    // values.
    full.objects.resize(kMaxSnapshotObjects);
    EXPECT_LE(Encode(full).size(), kMaxPacketBytes);
}

}  // namespace
}  // namespace eng::net
