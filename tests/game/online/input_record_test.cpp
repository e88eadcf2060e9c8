/*
 * Checks the record that carries a player's input for one tick: its byte layout, the reasons for
 * refusing one, and how the spawner fills it from the input axes. The first two tests use
 * NetworkInputData alone; the last calls BasicSpawner::OnInput directly, with no session started,
 * and decodes what it wrote.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/entity.h"
#include "engine/input/virtual_input.h"
#include "engine/net/session_runner.h"
#include "engine/testing/engine_test.h"
#include "game/online/basic_spawner.h"
#include "game/online/network_input_data.h"

namespace {

using eng::net::DropReason;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NetworkInputDataTest, SixteenLittleEndianBytesInTheRecordsOrder) {
    const NetworkInputData data{0, 0, 0.5f, -0.25f};
    const eng::NetworkInput input = data.Encode();
    const std::vector<uint8_t> bytes(input.bytes.begin(), input.bytes.end());
    // Four floats of four bytes, low byte first: accel and brake are the eight zeros, 0.5 is
    // 0x3F000000 and -0.25 is 0xBE800000. Both have exact binary forms, so the decoded values can
    // be compared with plain equality.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0,  //
                                           0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBE}));
    const NetworkInputData back = NetworkInputData::Decode(input);
    EXPECT_EQ(back.accel, 0);
    EXPECT_EQ(back.brake, 0);
    EXPECT_EQ(back.throttlebrake, 0.5f);
    EXPECT_EQ(back.steer, -0.25f);
    EXPECT_EQ(NetworkInputData::Check(input), DropReason::None);
}

TEST(NetworkInputDataTest, ARecordNoPlayerSendsIsRefusedWithItsReason) {
    struct Case {
        NetworkInputData data;
        DropReason reason;
    };
    // The ends 1 and -1 are still accepted. Minus infinity is also out of range but is reported as
    // Float, so that reason takes precedence. The separate pedals must be zero: accel 0.5 is
    // refused although it would be a valid axis value.
    const Case cases[] = {
        {{0, 0, 1, -1}, DropReason::None},     {{0, 0, kNaN, 0}, DropReason::Float},
        {{0, 0, 0, kInf}, DropReason::Float},  {{0, 0, -kInf, 0}, DropReason::Float},
        {{kNaN, 0, 0, 0}, DropReason::Float},  {{0, 0, 1.01f, 0}, DropReason::Range},
        {{0, 0, 0, -1.5f}, DropReason::Range}, {{0.5f, 0, 0, 0}, DropReason::Range},
        {{0, 1, 0, 0}, DropReason::Range},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkInputData::Check(c.data.Encode()), c.reason)
            << c.data.accel << " " << c.data.brake << " " << c.data.throttlebrake << " "
            << c.data.steer;
    }
    EXPECT_EQ(NetworkInputData::Axis(kNaN), 0);
    // An infinity becomes 0 and not the nearest end, whereas a finite 2 is clamped to 1.
    EXPECT_EQ(NetworkInputData::Axis(-kInf), 0);
    EXPECT_EQ(NetworkInputData::Axis(2), 1);
}

class SpawnerInputTest : public eng::testing::EngineTest {};

TEST_F(SpawnerInputTest, TheTicksInputIsTheTwoAxesClampedWithTheSeparatePedalsAtZero) {
    auto& spawner = eng::Entity::Create("Spawner").AddComponent<BasicSpawner>();
    auto& runner = spawner.GetEntity().AddComponent<eng::SessionRunner>();
    eng::VirtualInput::RegisterAxis("Vertical");
    eng::VirtualInput::RegisterAxis("Horizontal");
    struct Case {
        float vertical, horizontal;
        float throttlebrake, steer;
    };
    const Case cases[] = {{0.4f, -0.2f, 0.4f, -0.2f}, {1.7f, -3, 1, -1}, {-1.2f, 1.01f, -1, 1}};
    for (const Case& c : cases) {
        eng::VirtualInput::SetAxis("Vertical", c.vertical);
        eng::VirtualInput::SetAxis("Horizontal", c.horizontal);
        eng::NetworkInput input;
        // Filled with ones so that the zero pedals must really be written: four bytes of 0xFF left
        // in place would decode as NaN and fail the comparison with 0.
        input.bytes.fill(0xFF);
        spawner.OnInput(runner, input);
        const NetworkInputData sent = NetworkInputData::Decode(input);
        EXPECT_EQ(sent.accel, 0);
        EXPECT_EQ(sent.brake, 0);
        EXPECT_FLOAT_EQ(sent.throttlebrake, c.throttlebrake);
        EXPECT_FLOAT_EQ(sent.steer, c.steer);
    }
}

}  // namespace
