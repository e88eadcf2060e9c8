/*
 * Sets up real sessions inside one test process: runners on entities of their own talk over
 * loopback sockets while the tests step game time frame by frame. SetUp makes a box template, Args
 * names it along with the room and scene, and Start puts a BoxGame and a SessionRunner on a new
 * entity. The BoxGame callbacks then spawn and despawn boxes on the host, and the Probe on a box
 * records the input that reached it. Waiting goes through Until, since an answer may take several
 * frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/net/networked_behaviour.h"
#include "engine/net/networked_object.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_callbacks.h"
#include "engine/net/session_runner.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/raw_peer.h"

namespace eng::testing {

// Counts what the session calls and keeps the last input it was given.
class Probe : public NetworkedBehaviour {
public:
    int ticks = 0;
    int renders = 0;
    // Starts at -1, which no byte can be, so a test can tell a box that got no input from one that
    // got 0.
    int lastInput = -1;
    void FixedUpdateNetwork() override {
        ++ticks;
        NetworkInput in;
        if (GetInput(in)) lastInput = in.bytes[0];
    }
    void Render() override { ++renders; }
};

// A game: on the host each player who joins gets a box; the local input's first byte is `input`.
class BoxGame : public Component, public SessionCallbacks {
public:
    Handle<Entity> box;
    uint8_t input = 0;
    std::vector<int> joined;
    std::vector<int> left;
    std::string ended;
    // Empty lets a joining player in; a test sets it to have OnConnectRequest turn the next one
    // away.
    std::optional<net::RefusalReason> refusal;

    void OnPlayerJoined(SessionRunner& runner, PlayerRef player) override {
        joined.push_back(player.id);
        // Clients hear of joins too, but spawning is the host's alone. Boxes stand 10 apart:
        // player 0 at x = 0, player 1 at x = 10.
        if (runner.IsServer())
            runner.Spawn(*box, {static_cast<float>(player.id) * 10, 0, 0}, Quat::Identity(),
                         player);
    }
    void OnPlayerLeft(SessionRunner& runner, PlayerRef player) override {
        left.push_back(player.id);
        for (NetworkedObject* o : runner.Objects()) {
            if (o->InputAuthority() == player) runner.Despawn(*o);
        }
    }
    void OnInput(SessionRunner&, NetworkInput& in) override { in.bytes[0] = input; }
    std::optional<net::RefusalReason> OnConnectRequest(SessionRunner&) override { return refusal; }
    void OnShutdown(SessionRunner&, std::string_view reason) override { ended = reason; }
};

class SessionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Entity& box = Assets::CreateTemplate("Net/Box");
        box.AddComponent<NetworkedTransform>();
        box.AddComponent<Probe>();
        box_ = &box;
    }

    SessionArgs Args(GameMode mode, uint16_t port = 0, int maxPlayers = 8) const {
        SessionArgs args;
        args.mode = mode;
        args.sessionName = "TestRoom";
        args.scene = 2;
        args.prefabs = {box_};
        args.maxPlayers = maxPlayers;
        args.address = SessionAddress{"127.0.0.1", "127.0.0.1", port};
        return args;
    }

    // A runner with its game on an entity of its own.
    SessionRunner& Start(SessionArgs args, uint8_t input = 0, BoxGame** game = nullptr) {
        Entity& e = Entity::Create(args.mode == GameMode::Host ? "Host" : "Client");
        auto& g = e.AddComponent<BoxGame>();
        g.box = box_;
        g.input = input;
        auto& runner = e.AddComponent<SessionRunner>();
        runner.SetProvideInput(true);
        // Comes before StartGame, as a start that fails has already called OnShutdown by the time
        // it returns.
        runner.AddCallbacks(g);
        runner.StartGame(std::move(args));
        if (game != nullptr) *game = &g;
        return runner;
    }

    SessionRunner& StartHost(BoxGame** game = nullptr, int maxPlayers = 8) {
        SessionRunner& host = Start(Args(GameMode::Host, 0, maxPlayers), 7, game);
        EXPECT_TRUE(host.IsRunning()) << host.Error();
        RunFrames(1);
        return host;
    }

    // Runs frames (pumping `peers`) until `condition` holds; false after 25 s of game time.
    template <class F>
    bool Until(F condition, std::initializer_list<RawPeer*> peers = {}) {
        return RunUntil(
            [&] {
                for (RawPeer* p : peers)
                    p->Pump();
                // Tested after the pumping, so it sees what the peers received this frame.
                return condition();
            },
            1500);
    }

    // A raw peer that has said a valid hello to `host`.
    std::unique_ptr<RawPeer> Joined(const SessionRunner& host) {
        auto peer = RawPeer::Connect(host.Port());
        EXPECT_TRUE(Until([&] { return peer->Connected(); }, {peer.get()}));
        // Name and scene must match those in Args, or the host answers with a refusal and the wait
        // below runs out.
        peer->Send(net::HelloMessage{net::kProtocolVersion, "TestRoom", 2});
        EXPECT_TRUE(
            Until([&] { return peer->Last<net::WelcomeMessage>() != nullptr; }, {peer.get()}));
        return peer;
    }

    Handle<Entity> box_;
};

}  // namespace eng::testing
