#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/net/networked_transform.h"
#include "engine/net/session_address.h"
#include "engine/net/session_runner.h"
#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/raw_peer.h"
#include "engine/ui/debug_gui.h"
#include "game/online/basic_spawner.h"
#include "game/online/online_game_manager.h"

namespace online_testing {

// The online scene's spawner and manager with `points` spawn points 10 m apart along x, a main
// camera, and a plain networked box for a car. Sessions run on free ports of this machine.
class SpawnerTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SessionAddress::Default() = {"127.0.0.1", "127.0.0.1", 0};
        eng::Entity& camera = eng::Entity::Create("Main Camera");
        camera.SetTag(eng::Camera::kMainCameraTag);
        camera_ = &camera.AddComponent<eng::Camera>();
        box_ = &eng::Assets::CreateTemplate("Online/Box");
        box_->AddComponent<eng::NetworkedTransform>();
    }
    void TearDown() override {
        eng::SessionAddress::Default() = {};
        EngineTest::TearDown();
    }

    OnlineGameManager& Manager(int points) {
        eng::Entity& container = eng::Entity::Create("SpawnPoints");
        for (int i = 0; i < points; ++i) {
            eng::Entity& point = eng::Entity::Create("Point", container.GetTransform());
            point.GetTransform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
        }
        // Set up inactive, so it wakes with its container known, as a scene builds it.
        eng::Entity& e = eng::Entity::Create("OnlineGameManager");
        e.SetActive(false);
        auto& manager = e.AddComponent<OnlineGameManager>();
        manager.spawnpointContainer = &container.GetTransform();
        e.SetActive(true);
        return manager;
    }

    BasicSpawner& Spawner(eng::Entity& prefab) {
        auto& spawner = eng::Entity::Create("BasicSpawner").AddComponent<BasicSpawner>();
        spawner._playerPrefab = &prefab;
        RunFrames(1);
        return spawner;
    }

    // Presses a button of the spawner, as the window or --online does.
    void Press(std::string_view button) {
        eng::DebugGui::Press(button);
        RunFrames(1);
    }

    bool ButtonsShown() const {
        const auto buttons = eng::DebugGui::Buttons();
        return buttons.size() == 2 && buttons[0].label == "Host" && buttons[1].label == "Join";
    }

    template <class F>
    bool Until(F condition, std::initializer_list<eng::testing::RawPeer*> peers = {}) {
        return RunUntil(
            [&] {
                for (eng::testing::RawPeer* p : peers)
                    p->Pump();
                return condition();
            },
            1500);
    }

    // A raw client that has said a valid hello; empty when it was not let in.
    std::unique_ptr<eng::testing::RawPeer> Join(const eng::SessionRunner& host) {
        auto peer = eng::testing::RawPeer::Connect(host.Port());
        EXPECT_TRUE(Until([&] { return peer->Connected(); }, {peer.get()}));
        peer->Send(eng::net::HelloMessage{eng::net::kProtocolVersion, "TestRoom",
                                          eng::SceneManager::ActiveSceneIndex()});
        Until(
            [&] {
                return peer->Last<eng::net::WelcomeMessage>() != nullptr ||
                       peer->Last<eng::net::RefusalMessage>() != nullptr;
            },
            {peer.get()});
        return peer;
    }

    eng::Camera* camera_ = nullptr;
    eng::Entity* box_ = nullptr;
};

}  // namespace online_testing
