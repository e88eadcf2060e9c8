#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/net/drop_reason.h"
#include "engine/net/network_input.h"

namespace eng::net {

// The session's messages. Every field is little-endian; floats are IEEE-754 single precision.
//   hello     client -> host, reliable: version u16, name length u8, name, scene (build index) i32
//   welcome   host -> client, reliable: player i32, host tick u32
//   refusal   host -> client, reliable: reason u8
//   spawn     host -> client, reliable: id u32, template u8, input authority i32, position,
//             rotation
//   despawn   host -> client, reliable: id u32
//   bye       either way, reliable: nothing more
//   input     client -> host, unreliable sequenced: tick u32, the 16-byte record
//   snapshot  host -> client, unreliable sequenced: host tick u32, count u8, then per object
//             id u32, position, rotation, velocity, angular velocity (radians per second)
enum class MessageType : uint8_t {
    Hello = 1,
    Welcome = 2,
    Refusal = 3,
    Spawn = 4,
    Despawn = 5,
    Bye = 6,
    Input = 7,
    Snapshot = 8,
};

inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr size_t kMaxSessionName = 32;
// No packet of ours is larger; ENet refuses larger ones before they reach us.
inline constexpr size_t kMaxPacketBytes = 1200;
// Positions and speeds beyond these are no car's: they would only break the physics.
inline constexpr float kMaxCoordinate = 100000;
inline constexpr float kMaxSpeed = 10000;

// Reliable messages go on channel 0, inputs and snapshots on channel 1.
enum class Channel : uint8_t { Reliable = 0, Unreliable = 1 };
inline constexpr size_t kChannelCount = 2;

enum class RefusalReason : uint8_t {
    GameFull = 1,
    Version = 2,
    SessionName = 3,
    Scene = 4,
};
const char* ToString(RefusalReason reason);

struct HelloMessage {
    uint16_t version = kProtocolVersion;
    std::string session;
    int32_t scene = 0;
};
struct WelcomeMessage {
    int32_t player = 0;
    uint32_t hostTick = 0;
};
struct RefusalMessage {
    RefusalReason reason = RefusalReason::GameFull;
};
struct SpawnMessage {
    uint32_t id = 0;
    uint8_t prefab = 0;
    int32_t inputAuthority = -1;
    Vec3 position{};
    Quat rotation = Quat::Identity();
};
struct DespawnMessage {
    uint32_t id = 0;
};
struct ByeMessage {};
struct InputMessage {
    uint32_t tick = 0;
    NetworkInput input;
};
struct ObjectState {
    uint32_t id = 0;
    Vec3 position{};
    Quat rotation = Quat::Identity();
    Vec3 velocity{};
    Vec3 angularVelocity{};
};
struct SnapshotMessage {
    uint32_t tick = 0;
    std::vector<ObjectState> objects;
};

using Message = std::variant<HelloMessage, WelcomeMessage, RefusalMessage, SpawnMessage,
                             DespawnMessage, ByeMessage, InputMessage, SnapshotMessage>;

MessageType TypeOf(const Message& message);
Channel ChannelOf(MessageType type);
// Whether a client sends this type (else only the host does; bye goes both ways).
bool SentByClient(MessageType type);
bool SentByHost(MessageType type);

inline constexpr size_t kInputMessageBytes = 1 + 4 + NetworkInput::kBytes;
inline constexpr size_t kSnapshotHeaderBytes = 6;
inline constexpr size_t kObjectStateBytes = 56;
// As many objects as one snapshot packet can carry.
inline constexpr size_t kMaxSnapshotObjects =
    (kMaxPacketBytes - kSnapshotHeaderBytes) / kObjectStateBytes;

// Appends the message's bytes to `out`.
void Encode(const Message& message, std::vector<uint8_t>& out);
std::vector<uint8_t> Encode(const Message& message);

// What the decoder checks a packet against, besides its own layout.
struct DecodeLimits {
    size_t maxObjects = 8;  // entries in a snapshot
};

// Reads one packet: a known type of exactly its size, with finite floats in range and no more
// entries than the limits allow. On success `out` holds the message and the result is None;
// otherwise the reason, and `out` is left as it was. Session rules (ticks, ids, names) are the
// session's to check.
DropReason Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits, Message& out);

}  // namespace eng::net
