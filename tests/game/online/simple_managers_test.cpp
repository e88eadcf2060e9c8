/*
 * Runs one host and one client session over loopback to check when PlayerSpawner places a car,
 * then checks the counts of MPRankManager and the point list of MultiplayerRaceManager. Session()
 * gives an entity its own runner, which calls back into the PlayerSpawner on the same entity. The
 * client has no real host: a RawPeer answers its Hello by hand while Until pumps the frames and
 * the peer.
 */
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/net/networked_object.h"
#include "engine/net/session_runner.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/raw_peer.h"
#include "game/online/mp_rank_manager.h"
#include "game/online/multiplayer_race_manager.h"
#include "game/online/player_spawner.h"
#include "game/race/progress_tracker.h"
#include "game/race/statistics.h"
#include "tests/game/online/session_fixture.h"

namespace online_testing {
namespace {

// A session of this test's own on a free port.
eng::SessionRunner& Session(eng::Entity& on, eng::GameMode mode, const eng::Entity& prefab,
                            uint16_t port = 0) {
    auto& runner = on.AddComponent<eng::SessionRunner>();
    // The spawner is dereferenced here, so it must be on the entity before Session() is called.
    runner.AddCallbacks(*on.GetComponent<PlayerSpawner>());
    eng::SessionArgs args;
    args.mode = mode;
    args.sessionName = "TestRoom";
    args.prefabs = {&prefab};
    args.address = eng::SessionAddress{"127.0.0.1", "127.0.0.1", port};
    runner.StartGame(std::move(args));
    return runner;
}

TEST_F(SpawnerTest, PlayerSpawnerPlacesTheHostsCarAndRefusesToSpawnOnAClient) {
    eng::Entity& hostSide = eng::Entity::Create("Host");
    hostSide.AddComponent<PlayerSpawner>().PlayerPrefab = box_;
    eng::SessionRunner& host = Session(hostSide, eng::GameMode::Host, *box_);
    RunFrames(2);
    ASSERT_EQ(host.Objects().size(), 1u);
    EXPECT_EQ(host.Objects()[0]->GetTransform().Position(), eng::Vec3(0, 2, 0));
    EXPECT_EQ(host.Objects()[0]->InputAuthority(), eng::PlayerRef{0});

    const auto fake = eng::testing::RawPeer::Listen();
    eng::Entity& clientSide = eng::Entity::Create("Client");
    clientSide.AddComponent<PlayerSpawner>().PlayerPrefab = box_;
    eng::SessionRunner& client = Session(clientSide, eng::GameMode::Client, *box_, fake->Port());
    ASSERT_TRUE(
        Until([&] { return fake->Last<eng::net::HelloMessage>() != nullptr; }, {fake.get()}));
    fake->Send(eng::net::WelcomeMessage{1, 10});
    fake->Flush();
    // Wait for the running state first: an empty object list would also hold for a client that
    // never got in.
    ASSERT_TRUE(Until([&] { return client.IsRunning(); }, {fake.get()}));
    EXPECT_TRUE(client.Objects().empty());
    EXPECT_TRUE(LogContains(eng::LogLevel::Warning, "a client does not spawn"));
}

TEST_F(SpawnerTest, TheRankKeeperCountsTheRacersAndTheSimpleManagerItsPoints) {
    auto& ranks = eng::Entity::Create("MPRankManager").AddComponent<MPRankManager>();
    EXPECT_EQ(MPRankManager::instance.Get(), &ranks);
    // The list starts with 100 entries; the refresh below cuts it to the three cars found.
    EXPECT_EQ(ranks.racerRanks.size(), 100u);
    for (const bool out : {false, true, false}) {
        eng::Entity& car = eng::Entity::Create("Car");
        car.AddComponent<Vrek::ProgressTracker>();
        car.AddComponent<Vrek::Statistics>().knockedOut = out;
    }
    ranks.RefreshRacerCount();
    // The second refresh shows that counting starts anew: three cars with one knocked out give 3
    // and 2, not 6 and 4.
    ranks.RefreshRacerCount();
    EXPECT_EQ(ranks.totalRacers, 3);
    EXPECT_EQ(ranks.currentRacers, 2) << "the knocked-out car is not listed, nor one twice";
    EXPECT_EQ(ranks.racerRanks.size(), 3u);
    RunFrames(1);
    EXPECT_TRUE(ranks.IsInvoking("SetCarRank"));
    // Rankers order by their middle value, the smaller first.
    EXPECT_TRUE((MPRankManager::Ranker{{}, 0.2f, 0} < MPRankManager::Ranker{{}, 0.5f, 0}));

    eng::Entity& container = eng::Entity::Create("Points");
    eng::Entity::Create("A", container.GetTransform());
    eng::Entity::Create("B", eng::Entity::Create("Group", container.GetTransform()).GetTransform());
    eng::Entity& holder = eng::Entity::Create("MultiplayerRaceManager");
    // The holder stays inactive until the container is set, because activation is what fills the
    // list.
    holder.SetActive(false);
    auto& simple = holder.AddComponent<MultiplayerRaceManager>();
    simple.spawnpointContainer = &container.GetTransform();
    holder.SetActive(true);
    // A, Group and the nested B make three; the container itself is not counted.
    EXPECT_EQ(simple.spawnpoints.size(), 3u) << "every transform below the container";
}

}  // namespace
}  // namespace online_testing
