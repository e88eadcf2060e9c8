/*
 * Presses the Host and Join buttons of BasicSpawner and checks its cars, its runner and its
 * buttons as players join and leave and as sessions fail or end. The far end is a RawPeer that
 * sends and receives single messages. Tests that need a known port write it to
 * SessionAddress::Default() before the press, since the buttons take no address. Until runs
 * frames, and the peers handed to it, until its condition holds.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/net/networked_object.h"
#include "engine/net/session_scene_manager.h"
#include "tests/game/online/session_fixture.h"

namespace online_testing {
namespace {

using eng::testing::RawPeer;

// A missing player or a dead handle gives (-1, -1, -1), which is none of the expected points, so
// the comparison fails instead of a null being followed.
eng::Vec3 CarOf(const BasicSpawner& spawner, int player) {
    const auto found = spawner._spawnedCharacters.find(eng::PlayerRef{player});
    if (found == spawner._spawnedCharacters.end() || !found->second) return {-1, -1, -1};
    return found->second->GetTransform().Position();
}

TEST_F(SpawnerTest, SpawnPointsGoInJoinOrderAreNotUsedAgainAndAJoinPastThemIsRefused) {
    // Three points at x = 0, 10 and 20: the host and two guests use them up, and the third guest
    // is refused although one car has left.
    Manager(3);
    BasicSpawner& spawner = Spawner(*box_);
    ASSERT_TRUE(ButtonsShown());
    Press("Host");
    ASSERT_TRUE(Until([&] { return spawner._runner && spawner._runner->IsRunning(); }));
    RunFrames(1);
    EXPECT_FALSE(ButtonsShown()) << "a runner exists: the buttons are gone";
    const eng::SessionRunner& host = *spawner._runner;
    EXPECT_EQ(CarOf(spawner, 0), eng::Vec3(0, 0, 0)) << "the host on spawn point 0";

    auto first = Join(host);
    ASSERT_NE(first->Last<eng::net::WelcomeMessage>(), nullptr);
    EXPECT_EQ(CarOf(spawner, 1), eng::Vec3(10, 0, 0));
    first->Send(eng::net::ByeMessage{});
    // The leaver's entry must be gone before the next join, or the check for reuse would prove
    // nothing.
    ASSERT_TRUE(Until([&] { return spawner._spawnedCharacters.size() == 1; }, {first.get()}));

    auto again = Join(host);
    ASSERT_NE(again->Last<eng::net::WelcomeMessage>(), nullptr);
    EXPECT_EQ(again->Last<eng::net::WelcomeMessage>()->player, 2);
    EXPECT_EQ(CarOf(spawner, 2), eng::Vec3(20, 0, 0)) << "the next point, not the one let go";
    // The count is of joins, not of cars present: host, leaver and newcomer make 3, while two
    // objects remain at the end.
    EXPECT_EQ(spawner.numberOfRacers, 3);

    auto late = Join(host);
    ASSERT_NE(late->Last<eng::net::RefusalMessage>(), nullptr);
    EXPECT_EQ(late->Last<eng::net::RefusalMessage>()->reason, eng::net::RefusalReason::GameFull);
    EXPECT_EQ(late->Last<eng::net::WelcomeMessage>(), nullptr);
    EXPECT_EQ(host.Objects().size(), 2u);
}

TEST_F(SpawnerTest, AFailedStartIsUndoneAndTheButtonsComeBack) {
    Manager(2);
    BasicSpawner& spawner = Spawner(*box_);
    // The peer holds the port, so Host cannot listen on it, and it sends no Welcome, so Join gets
    // no session either.
    const auto squatter = RawPeer::Listen();
    eng::SessionAddress::Default().port = squatter->Port();
    for (const std::string_view button : {"Host", "Join"}) {
        // Without this the messages of the Host pass would satisfy the checks of the Join pass.
        eng::Log::ClearCaptured();
        Press(button);
        ASSERT_TRUE(Until([&] { return !spawner._runner && ButtonsShown(); })) << button;
        EXPECT_TRUE(LogContains(eng::LogLevel::Error, "could not start")) << button;
        EXPECT_TRUE(LogContains("Host and Join are back")) << button;
        // The runner handle is cleared first; the components are gone from the entity a frame
        // later.
        RunFrames(1);
        EXPECT_EQ(spawner.GetComponent<eng::SessionRunner>(), nullptr) << button;
        EXPECT_EQ(spawner.GetComponent<eng::SessionSceneManager>(), nullptr) << button;
    }
}

TEST_F(SpawnerTest, AClientThatLosesItsHostGetsTheButtonsBack) {
    Manager(2);
    BasicSpawner& spawner = Spawner(*box_);
    const auto host = RawPeer::Listen();
    eng::SessionAddress::Default().port = host->Port();
    Press("Join");
    ASSERT_TRUE(
        Until([&] { return host->Last<eng::net::HelloMessage>() != nullptr; }, {host.get()}));
    EXPECT_EQ(host->Last<eng::net::HelloMessage>()->session, "TestRoom");
    host->Send(eng::net::WelcomeMessage{1, 50});
    // The car comes from the host's message, so it shows up in the runner's objects but not in the
    // spawner's own map.
    host->Send(eng::net::SpawnMessage{1, 0, 0, {3, 0, 3}, eng::Quat::Identity()});
    host->Flush();
    ASSERT_TRUE(Until([&] { return spawner._runner && spawner._runner->Objects().size() == 1; },
                      {host.get()}));
    EXPECT_TRUE(spawner._spawnedCharacters.empty()) << "a client spawns nothing itself";

    host->Close(eng::net::CloseCode::Kicked);
    host->Flush();
    ASSERT_TRUE(Until([&] { return !spawner._runner && ButtonsShown(); }, {host.get()}));
    EXPECT_TRUE(LogContains(eng::LogLevel::Error, "The online session ended"));
    // One more frame lets the removal finish; the car the host had spawned must go with the
    // session.
    RunFrames(1);
    EXPECT_TRUE(eng::Entity::FindObjectsOfType<eng::NetworkedObject>().empty());
}

}  // namespace
}  // namespace online_testing
