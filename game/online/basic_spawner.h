#pragma once

#include <map>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/rect.h"
#include "engine/net/player_ref.h"
#include "engine/net/session_callbacks.h"

namespace eng {
class Entity;
class NetworkedObject;
class SessionRunner;
}  // namespace eng

// The online scene's session starter and spawner. While no session runs it shows the Host and Join
// buttons; a session it starts is "TestRoom" in this scene. On the host every player who joins
// gets a car at the next spawn point of the online manager, in join order (a point is never used
// twice while the host runs, and a join with none left is refused as game full); a player who
// leaves loses the car. Every tick it samples the local player's "Vertical" and "Horizontal" axes
// into the input record.
class BasicSpawner : public eng::Component, public eng::SessionCallbacks {
public:
    static constexpr std::string_view kSessionName = "TestRoom";
    static constexpr std::string_view kHostButton = "Host";
    static constexpr std::string_view kJoinButton = "Join";
    static constexpr eng::Rect kHostRect{0, 0, 200, 40};
    static constexpr eng::Rect kJoinRect{0, 40, 200, 40};

    eng::Handle<eng::SessionRunner> _runner;
    eng::Handle<eng::Entity> _playerPrefab;
    std::map<eng::PlayerRef, eng::Handle<eng::NetworkedObject>> _spawnedCharacters;
    int numberOfRacers = 0;

    // The buttons, while there is no runner.
    void Update() override;
    // Starts a session in `mode` and waits for the start; a failed start is undone (the buttons
    // come back).
    eng::Routine StartGame(eng::GameMode mode);

    void OnPlayerJoined(eng::SessionRunner& runner, eng::PlayerRef player) override;
    void OnPlayerLeft(eng::SessionRunner& runner, eng::PlayerRef player) override;
    void OnInput(eng::SessionRunner& runner, eng::NetworkInput& input) override;
    std::optional<eng::net::RefusalReason> OnConnectRequest(eng::SessionRunner& runner) override;
    void OnShutdown(eng::SessionRunner& runner, std::string_view reason) override;

private:
    // Removes the runner and its scene manager: no session, the buttons again.
    void CloseSession();
    size_t SpawnPointCount() const;
};
