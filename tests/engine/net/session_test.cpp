/*
 * Runs hosts and clients against each other, then against raw peers that send whatever a test
 * likes, and checks what the session does with it. The first tests cover the life of a session:
 * joining, input, movement, leaving, and starts that fail. The later ones send bad hellos, inputs
 * and snapshots and look for two things: a drop counted under the right reason, and no effect on
 * the game. State on the far side changes some frames after a send, so the tests wait with Until
 * before they check, and run a few frames more where nothing should happen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/transform.h"
#include "engine/net/wire.h"
#include "tests/engine/net/session_fixture.h"

namespace eng::testing {
namespace {

using net::DropReason;

TEST_F(SessionTest, TheHostSpawnsForEveryPlayerAndTheClientFollowsAndSendsItsInput) {
    BoxGame* hostGame = nullptr;
    SessionRunner& host = StartHost(&hostGame);
    // Args asked for port 0, so this is the port the system picked; clients have to read it from
    // here.
    ASSERT_NE(host.Port(), 0);
    EXPECT_EQ(host.LocalPlayer(), PlayerRef{0});
    EXPECT_EQ(hostGame->joined, std::vector<int>{0}) << "the host joins itself";
    ASSERT_EQ(host.Objects().size(), 1u);

    BoxGame* clientGame = nullptr;
    SessionRunner& client = Start(Args(GameMode::Client, host.Port()), 42, &clientGame);
    // Two objects: the host's own box and the one OnPlayerJoined spawned for this client.
    ASSERT_TRUE(Until([&] { return client.IsRunning() && client.Objects().size() == 2; }));
    EXPECT_EQ(client.LocalPlayer(), PlayerRef{1});
    EXPECT_EQ(clientGame->joined, std::vector<int>{1});
    EXPECT_EQ(hostGame->joined, (std::vector<int>{0, 1}));
    EXPECT_FALSE(client.IsServer());
    // Ids follow the order of spawning: the host's box is 1, the client's is 2.
    NetworkedObject* mine = client.FindObject(2);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->HasInputAuthority());
    EXPECT_FALSE(mine->HasStateAuthority());
    EXPECT_FALSE(client.FindObject(1)->HasInputAuthority());

    // The client's input drives its box on the host; its own copy sees it too, the host's not.
    auto* onHost = host.FindObject(2)->GetComponent<Probe>();
    ASSERT_TRUE(Until([&] { return onHost->lastInput == 42; }));
    // 7 is the input StartHost gives its game, so 42 went to the client's box alone.
    EXPECT_EQ(host.FindObject(1)->GetComponent<Probe>()->lastInput, 7);
    EXPECT_EQ(mine->GetComponent<Probe>()->lastInput, 42);
    // Still the starting -1: on a client GetInput gives nothing for a box another player drives.
    EXPECT_EQ(client.FindObject(1)->GetComponent<Probe>()->lastInput, -1);

    // What the host moves, the client shows.
    host.FindObject(1)->GetTransform().SetPosition({5, 1, -5});
    const Transform& copy = client.FindObject(1)->GetTransform();
    ASSERT_TRUE(Until([&] { return Vec3::Distance(copy.Position(), {5, 1, -5}) < 1e-3f; }));
    EXPECT_GT(mine->GetComponent<Probe>()->renders, 0);
    EXPECT_GT(client.Stats().snapshotsTaken, 0u);
    EXPECT_TRUE(client.DropsFrom("").Empty());
}

TEST_F(SessionTest, AClientThatLeavesSaysByeAndLosesItsBox) {
    BoxGame* hostGame = nullptr;
    SessionRunner& host = StartHost(&hostGame);
    SessionRunner& client = Start(Args(GameMode::Client, host.Port()));
    ASSERT_TRUE(Until([&] { return host.Objects().size() == 2; }));
    client.Shutdown();
    EXPECT_EQ(client.GetState(), SessionRunner::State::Ended);
    EXPECT_TRUE(client.Error().empty()) << "leaving is no error";
    // The client is done at once, but the host learns of it from a message and so some frames
    // later.
    ASSERT_TRUE(Until([&] { return hostGame->left == std::vector<int>{1}; }));
    EXPECT_EQ(host.Objects().size(), 1u);
    EXPECT_TRUE(LogContains("Player 1 left (said bye)"));
}

TEST_F(SessionTest, WhenTheHostEndsTheSessionItsClientsAreTold) {
    SessionRunner& host = StartHost();
    BoxGame* clientGame = nullptr;
    SessionRunner& client = Start(Args(GameMode::Client, host.Port()), 0, &clientGame);
    ASSERT_TRUE(Until([&] { return client.Objects().size() == 2; }));
    host.Shutdown();
    ASSERT_TRUE(Until([&] { return !client.IsRunning(); }));
    EXPECT_EQ(clientGame->ended, "the host ended the session");
    EXPECT_TRUE(client.Objects().empty());
    EXPECT_TRUE(host.Objects().empty());
}

TEST_F(SessionTest, FailedStartsSayWhyAndLeaveNothingRunning) {
    SessionRunner& first = StartHost();
    BoxGame* game = nullptr;
    // The first host still holds the port. A host's start fails within StartGame, so the checks
    // need no wait.
    SessionRunner& taken = Start(Args(GameMode::Host, first.Port()), 0, &game);
    EXPECT_EQ(taken.GetState(), SessionRunner::State::Failed);
    EXPECT_NE(taken.Error().find("cannot listen on 127.0.0.1:"), std::string::npos);
    EXPECT_EQ(game->ended, taken.Error());
    EXPECT_TRUE(LogContains(LogLevel::Error, "could not start"));

    // A port held by a socket that never answers: no host there.
    const auto deaf = RawPeer::Listen();
    SessionRunner& lonely = Start(Args(GameMode::Client, deaf->Port()));
    // Waits for the start to finish either way; waiting for IsRunning would use up the full 25 s
    // here.
    ASSERT_TRUE(Until([&] { return lonely.IsStartDone(); }));
    EXPECT_EQ(lonely.GetState(), SessionRunner::State::Failed);
    EXPECT_NE(lonely.Error().find(std::to_string(deaf->Port())), std::string::npos)
        << lonely.Error();

    // A host that will not have us.
    BoxGame* hostGame = nullptr;
    const SessionRunner& picky = StartHost(&hostGame);
    hostGame->refusal = net::RefusalReason::GameFull;
    SessionRunner& refused = Start(Args(GameMode::Client, picky.Port()));
    ASSERT_TRUE(Until([&] { return refused.IsStartDone(); }));
    EXPECT_EQ(refused.GetState(), SessionRunner::State::Failed);
    EXPECT_NE(refused.Error().find("game full"), std::string::npos) << refused.Error();
    EXPECT_EQ(hostGame->joined, std::vector<int>{0});
}

TEST_F(SessionTest, AJoinPastThePlayersTheHostHasRoomForIsRefusedAsGameFull) {
    BoxGame* hostGame = nullptr;
    // Room for 2 counts the host itself: the host and `one` fill it, and `two` is turned away.
    SessionRunner& host = StartHost(&hostGame, 2);
    SessionRunner& one = Start(Args(GameMode::Client, host.Port(), 2));
    ASSERT_TRUE(Until([&] { return one.IsRunning(); }));
    SessionRunner& two = Start(Args(GameMode::Client, host.Port(), 2));
    ASSERT_TRUE(Until([&] { return two.IsStartDone(); }));
    EXPECT_EQ(two.GetState(), SessionRunner::State::Failed);
    EXPECT_NE(two.Error().find("game full"), std::string::npos) << two.Error();
    EXPECT_EQ(hostGame->joined, (std::vector<int>{0, 1}));
}

TEST_F(SessionTest, AHelloForAnotherVersionSessionOrSceneIsRefusedAndCounted) {
    BoxGame* hostGame = nullptr;
    SessionRunner& host = StartHost(&hostGame);
    struct Case {
        net::HelloMessage hello;
        DropReason reason;
        net::RefusalReason refusal;
    };
    // Each hello is wrong in one field and right in the others, so the reason counted can only
    // come from that field.
    const Case cases[] = {
        {{2, "TestRoom", 2}, DropReason::Version, net::RefusalReason::Version},
        {{net::kProtocolVersion, "OtherRoom", 2},
         DropReason::Name,
         net::RefusalReason::SessionName},
        {{net::kProtocolVersion, "TestRoom", 5}, DropReason::Build, net::RefusalReason::Scene},
    };
    for (const Case& c : cases) {
        auto peer = RawPeer::Connect(host.Port());
        ASSERT_TRUE(Until([&] { return peer->Connected(); }, {peer.get()}));
        const std::string address = peer->Address();
        peer->Send(c.hello);
        ASSERT_TRUE(
            Until([&] { return peer->Last<net::RefusalMessage>() != nullptr; }, {peer.get()}));
        EXPECT_EQ(peer->Last<net::RefusalMessage>()->reason, c.refusal);
        // Each case connects anew and is counted under its own address, so the count is 1 and not
        // a running sum.
        EXPECT_EQ(host.DropsFrom(address).Of(c.reason), 1u);
        EXPECT_EQ(peer->Last<net::WelcomeMessage>(), nullptr);
        ASSERT_TRUE(Until([&] { return peer->Closed(); }, {peer.get()}));
        EXPECT_EQ(peer->CloseReason(), net::CloseCode::Refused);
    }
    EXPECT_EQ(hostGame->joined, std::vector<int>{0});
}

std::vector<uint8_t> Bytes(const net::Message& m) {
    return net::Encode(m);
}

// Byte 0 is what Probe records; byte 1 is free for the game's own check, which takes 0.
net::InputMessage Input(uint32_t tick, uint8_t value, uint8_t flag = 0) {
    net::InputMessage m{tick, {}};
    m.input.bytes[0] = value;
    m.input.bytes[1] = flag;
    return m;
}

TEST_F(SessionTest, BadInputsAreDroppedCountedAndNeverApplied) {
    SessionArgs args = Args(GameMode::Host);
    // The game's own check of its record: a second byte other than 0 is out of range.
    args.checkInput = [](const NetworkInput& in) {
        return in.bytes[1] == 0 ? DropReason::None : DropReason::Range;
    };
    SessionRunner& host = Start(std::move(args));
    RunFrames(1);
    auto peer = Joined(host);
    const std::string address = peer->Address();
    ASSERT_TRUE(Until([&] { return host.FindObject(2) != nullptr; }, {peer.get()}));
    const Probe* box = host.FindObject(2)->GetComponent<Probe>();
    // Five ticks ahead of the host is within what it takes. This tick becomes the last one seen,
    // against which the cases below are stale or new.
    const uint32_t tick = host.Tick() + 5;
    peer->Send(Bytes(Input(tick, 5)), net::Channel::Unreliable);
    ASSERT_TRUE(Until([&] { return box->lastInput == 5; }, {peer.get()}));

    std::vector<uint8_t> tooShort = Bytes(Input(tick, 99));
    tooShort.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        net::Channel channel;
        DropReason reason;
    };
    // The bad inputs carry 99, so one that got through would show in lastInput. Those at tick + 1
    // are newer than the last, which leaves the channel or the flag as the fault. The host ticks
    // on while the first case runs, and the extra 20 keeps the far one past the limit when its
    // turn comes.
    const std::vector<Case> cases = {
        {"older than the last", Bytes(Input(tick - 1, 99)), net::Channel::Unreliable,
         DropReason::Tick},
        {"far ahead of the host",
         Bytes(Input(host.Tick() + SessionRunner::kMaxTicksAhead + 20, 99)),
         net::Channel::Unreliable, DropReason::Tick},
        {"a byte short", tooShort, net::Channel::Unreliable, DropReason::Size},
        {"on the reliable channel", Bytes(Input(tick + 1, 99)), net::Channel::Reliable,
         DropReason::Type},
        {"of no known type", {99, 1, 2, 3}, net::Channel::Unreliable, DropReason::Type},
        {"a welcome from a client", Bytes(net::WelcomeMessage{1, 1}), net::Channel::Reliable,
         DropReason::Type},
        {"a second hello", Bytes(net::HelloMessage{net::kProtocolVersion, "TestRoom", 2}),
         net::Channel::Reliable, DropReason::Order},
        {"a record the game refuses", Bytes(Input(tick + 1, 99, 1)), net::Channel::Unreliable,
         DropReason::Range},
    };
    for (const Case& c : cases) {
        // Several cases share a reason, as the two for Tick do, so a case looks for a rise of one
        // rather than a fixed count.
        const uint32_t before = host.DropsFrom(address).Of(c.reason);
        peer->Send(c.bytes, c.channel);
        peer->Flush();
        ASSERT_TRUE(
            Until([&] { return host.DropsFrom(address).Of(c.reason) == before + 1; }, {peer.get()}))
            << c.what;
        // Gives the host some frames in which a wrongly accepted input would reach the box.
        RunFrames(3);
        EXPECT_EQ(box->lastInput, 5) << c.what << ": never applied";
    }
    // Eight cases, eight drops: no packet was counted twice or under a second reason.
    EXPECT_EQ(host.DropsFrom(address).Total(), cases.size());
    EXPECT_TRUE(host.IsRunning());
}

TEST_F(SessionTest, APlayerHasTwoInputsATickTheRestAreDroppedAsRate) {
    SessionRunner& host = StartHost();
    auto peer = Joined(host);
    RunFrames(2);
    const uint64_t takenBefore = host.Stats().inputsTaken;
    const uint64_t ticksBefore = host.Stats().ticks;
    uint32_t tick = host.Tick();
    int sent = 0;
    // Ten inputs a frame for a second.
    for (int frame = 0; frame < 60; ++frame) {
        // Dividing by ten makes the tick number rise by one for every ten inputs: 20 to 29 all
        // give 2. It never goes back, so none is dropped as Tick and the rate alone decides.
        for (int i = 0; i < 10; ++i, ++sent)
            peer->Send(Bytes(Input(tick++ / 10, 1)), net::Channel::Unreliable);
        peer->Flush();
        RunFrames(1);
        peer->Pump();
    }
    RunFrames(1);
    const uint64_t taken = host.Stats().inputsTaken - takenBefore;
    const uint64_t ticks = host.Stats().ticks - ticksBefore;
    // Over 50 ticks, for example, between 98 and 104 of the 600 sent may be taken. The slack
    // covers where the counting starts within a tick and the allowance already saved up.
    EXPECT_GE(taken, 2 * (ticks - 1));
    EXPECT_LE(taken, 2 * ticks + 4) << "two a tick, and a tick's worth held over at most";
    // Inputs must be either taken or dropped as Rate; one lost any other way breaks the sum.
    EXPECT_EQ(host.DropsFrom(peer->Address()).Of(DropReason::Rate), sent - taken);
}

TEST_F(SessionTest, APeerSilentForTwoSecondsOrMisbehavingForFiveIsSentAway) {
    BoxGame* hostGame = nullptr;
    SessionRunner& host = StartHost(&hostGame);
    auto silent = RawPeer::Connect(host.Port());
    ASSERT_TRUE(Until([&] { return silent->Connected(); }, {silent.get()}));
    ASSERT_TRUE(Until([&] { return silent->Closed(); }, {silent.get()}));
    EXPECT_EQ(silent->CloseReason(), net::CloseCode::Kicked);
    EXPECT_TRUE(LogContains("no valid hello within 2 s"));

    auto noisy = Joined(host);
    int frames = 0;
    ASSERT_TRUE(Until(
        [&] {
            // Until calls this once a frame, so `frames` also counts the bad packets sent, with no
            // quiet second between them to clear the guard's count.
            const std::vector<uint8_t> junk = {9, 9, 9};
            noisy->Send(junk, net::Channel::Unreliable);
            noisy->Flush();
            ++frames;
            return noisy->Closed();
        },
        {noisy.get()}));
    EXPECT_EQ(noisy->CloseReason(), net::CloseCode::Kicked);
    EXPECT_GE(frames, 5 * 60) << "not before five seconds of it";
    EXPECT_TRUE(LogContains("flooding or malformed packets for 5 s"));
    // Just player 1: the silent peer was never welcomed, so no OnPlayerLeft came for it.
    EXPECT_EQ(hostGame->left, std::vector<int>{1}) << "its player left";
    EXPECT_TRUE(host.IsRunning());
}

// A client against a stand-in host that sends what a test wants.
class ClientChecksTest : public SessionTest {
protected:
    // Walks the client through a proper start: hello, welcome as player 1, a spawn at (1, 0, 1),
    // then a snapshot to (2, 0, 2). The box being at (2, 0, 2) proves the snapshot was applied and
    // not just the spawn, and 110 becomes the last tick seen.
    void SetUp() override {
        SessionTest::SetUp();
        fake_ = RawPeer::Listen();
        client_ = &Start(Args(GameMode::Client, fake_->Port()));
        ASSERT_TRUE(
            Until([&] { return fake_->Last<net::HelloMessage>() != nullptr; }, {fake_.get()}));
        fake_->Send(net::WelcomeMessage{1, 100});
        fake_->Send(net::SpawnMessage{1, 0, 0, {1, 0, 1}, Quat::Identity()});
        Snapshot(110, 1, {2, 0, 2});
        ASSERT_TRUE(
            Until([&] { return Shown() && Box().Position() == Vec3(2, 0, 2); }, {fake_.get()}));
    }

    void Snapshot(uint32_t tick, uint32_t id, Vec3 at) {
        net::SnapshotMessage s{tick, {}};
        s.objects.push_back({id, at, Quat::Identity(), {}, {}});
        fake_->Send(s);
        fake_->Flush();
    }
    // Must hold before Box() is used, which takes the object for granted.
    bool Shown() const {
        const NetworkedObject* o = client_->FindObject(1);
        return o != nullptr && o->GetComponent<NetworkedTransform>()->IsFollowing();
    }
    const Transform& Box() const { return client_->FindObject(1)->GetTransform(); }

    std::unique_ptr<RawPeer> fake_;
    SessionRunner* client_ = nullptr;
};

TEST_F(ClientChecksTest, BadPacketsFromTheHostAreDroppedCountedAndNeverApplied) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // All nine entries name the known object 1, so the number of them is what is wrong.
    net::SnapshotMessage nine{120, {}};
    for (uint32_t i = 0; i < 9; ++i)
        nine.objects.push_back({1, {5, 0, 5}, Quat::Identity(), {}, {}});
    net::SnapshotMessage stranger{120, {{7, {5, 0, 5}, Quat::Identity(), {}, {}}}};
    // Tick 105 comes before the 110 that SetUp sent. Like the others it aims at (5, 0, 5), away
    // from where the box stands.
    net::SnapshotMessage stale{105, {{1, {5, 0, 5}, Quat::Identity(), {}, {}}}};
    net::SnapshotMessage future{100000, {{1, {5, 0, 5}, Quat::Identity(), {}, {}}}};
    struct Case {
        const char* what;
        net::Message message;
        DropReason reason;
    };
    // The order matters: the loop below picks the input from the host by its place, index 9, to
    // send it unreliably.
    const std::vector<Case> cases = {
        {"a snapshot of an unknown object", stranger, DropReason::Id},
        {"a snapshot of too many objects", nine, DropReason::Count},
        {"a snapshot older than the last", stale, DropReason::Tick},
        {"a snapshot from the far future", future, DropReason::Tick},
        {"a spawn at NaN", net::SpawnMessage{2, 0, 0, {kNaN, 0, 0}, Quat::Identity()},
         DropReason::Float},
        {"a spawn of an id in use", net::SpawnMessage{1, 0, 0, {}, Quat::Identity()},
         DropReason::Id},
        {"a spawn of an unknown template", net::SpawnMessage{3, 4, 0, {}, Quat::Identity()},
         DropReason::Id},
        {"a despawn of an unknown object", net::DespawnMessage{9}, DropReason::Id},
        {"a hello from the host", net::HelloMessage{1, "TestRoom", 2}, DropReason::Type},
        {"an input from the host", net::InputMessage{}, DropReason::Type},
        {"a second welcome", net::WelcomeMessage{2, 200}, DropReason::Order},
    };
    for (const Case& c : cases) {
        const uint32_t before = client_->DropsFrom("").Of(c.reason);
        fake_->Send(net::Encode(c.message), c.what == cases[9].what
                                                ? net::Channel::Unreliable
                                                : net::ChannelOf(net::TypeOf(c.message)));
        fake_->Flush();
        ASSERT_TRUE(
            Until([&] { return client_->DropsFrom("").Of(c.reason) == before + 1; }, {fake_.get()}))
            << c.what;
    }
    // Time for anything wrongly accepted to show: a moved box, a second object or a new player id.
    RunFrames(10);
    EXPECT_EQ(Box().Position(), Vec3(2, 0, 2)) << "never applied";
    EXPECT_EQ(client_->Objects().size(), 1u);
    EXPECT_EQ(client_->LocalPlayer(), PlayerRef{1});
    EXPECT_TRUE(client_->IsRunning());
}

}  // namespace
}  // namespace eng::testing
