#include <gtest/gtest.h>

#include "engine/net/peer_guard.h"

namespace eng::net {
namespace {

TEST(PeerGuardTest, TwoInputsATickAndTheRestDroppedAsRate) {
    PeerGuard guard(0);
    guard.HelloDone();
    EXPECT_TRUE(guard.TakeInput(0));
    EXPECT_TRUE(guard.TakeInput(0));
    EXPECT_FALSE(guard.TakeInput(0));
    EXPECT_EQ(guard.Total().Of(DropReason::Rate), 1u);
    // A frame with no tick adds nothing; a tick adds two.
    guard.BeginRound(0);
    EXPECT_FALSE(guard.TakeInput(0.01));
    guard.BeginRound(1);
    EXPECT_TRUE(guard.TakeInput(0.02));
    // What a tick leaves over carries on, up to two ticks' worth.
    guard.BeginRound(0);
    EXPECT_TRUE(guard.TakeInput(0.03));
    EXPECT_FALSE(guard.TakeInput(0.03));
    // A frame that runs five ticks takes five ticks' inputs, and what is left over carries on
    // only up to two ticks' worth.
    guard.BeginRound(5);
    int taken = 0;
    for (int i = 0; i < 12; ++i)
        taken += guard.TakeInput(0.1) ? 1 : 0;
    EXPECT_EQ(taken, 10);
    guard.BeginRound(4);
    guard.BeginRound(4);
    taken = 0;
    for (int i = 0; i < 20; ++i)
        taken += guard.TakeInput(0.2) ? 1 : 0;
    EXPECT_EQ(taken, 12);
    EXPECT_EQ(guard.TakeRecent().Of(DropReason::Rate), 13u);
    EXPECT_TRUE(guard.TakeRecent().Empty());
    EXPECT_EQ(guard.Total().Text(), "rate 13");
}

TEST(PeerGuardTest, NoHelloInTwoSecondsIsAVerdict) {
    PeerGuard guard(10);
    EXPECT_EQ(guard.Verdict(11.9), nullptr);
    EXPECT_STREQ(guard.Verdict(12), "no valid hello within 2 s");
    guard.HelloDone();
    EXPECT_EQ(guard.Verdict(30), nullptr);
}

TEST(PeerGuardTest, FiveSecondsOfBadPacketsIsAVerdictAndAQuietSecondForgivesThem) {
    PeerGuard guard(0);
    guard.HelloDone();
    double t = 0;
    for (; t < 4.95; t += 0.1)
        guard.Drop(DropReason::Size, t);
    EXPECT_EQ(guard.Verdict(t), nullptr);
    // A second and a bit without a bad packet, then more: the count starts again.
    t += 1.2;
    for (double end = t + 4.5; t < end; t += 0.1)
        guard.Drop(DropReason::Type, t);
    EXPECT_EQ(guard.Verdict(t), nullptr);
    for (double end = t + 1; t < end; t += 0.1)
        guard.Drop(DropReason::Type, t);
    EXPECT_STREQ(guard.Verdict(t), "flooding or malformed packets for 5 s");
    // Once it stops, it is not sent away for what is past.
    EXPECT_EQ(guard.Verdict(t + 1.5), nullptr);
}

}  // namespace
}  // namespace eng::net
