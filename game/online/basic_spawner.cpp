/*
 * Starts an online session from two debug buttons and answers the runner's callbacks for it. The
 * `_runner` handle decides the state: while it is set the buttons stay hidden, and CloseSession
 * clears it to bring them back. On the server, joins and leaves keep the map from player to car,
 * and a running count picks the next spawn point. The local axes are encoded for the network in
 * OnInput.
 */
#include "game/online/basic_spawner.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/virtual_input.h"
#include "engine/net/networked_object.h"
#include "engine/net/session_runner.h"
#include "engine/net/session_scene_manager.h"
#include "engine/ui/debug_gui.h"
#include "game/online/network_input_data.h"
#include "game/online/online_game_manager.h"

void BasicSpawner::Update() {
    if (_runner) return;
    if (eng::DebugGui::Button(kHostRect, kHostButton)) {
        StartRoutine(StartGame(eng::GameMode::Host));
    } else if (eng::DebugGui::Button(kJoinRect, kJoinButton)) {
        StartRoutine(StartGame(eng::GameMode::Client));
    }
}

size_t BasicSpawner::SpawnPointCount() const {
    const OnlineGameManager* manager = OnlineGameManager::Instance();
    return manager != nullptr ? manager->spawnpoints.size() : 0;
}

eng::Routine BasicSpawner::StartGame(eng::GameMode mode) {
    auto& runner = GetEntity().AddComponent<eng::SessionRunner>();
    // Set before the first wait, so the next Update already sees a runner and can't start a second
    // session.
    _runner = &runner;
    runner.SetProvideInput(true);
    runner.AddCallbacks(*this);
    eng::SessionArgs args;
    args.mode = mode;
    args.sessionName = std::string(kSessionName);
    args.scene = eng::SceneManager::ActiveSceneIndex();
    args.sceneManager = &GetEntity().AddComponent<eng::SessionSceneManager>();
    args.prefabs = {_playerPrefab};
    // A player per spawn point, the host included.
    args.maxPlayers = std::max<int>(1, static_cast<int>(SpawnPointCount()));
    // Records are checked by the same type that encodes them in OnInput, so the two must change
    // together.
    args.checkInput = NetworkInputData::Check;
    runner.StartGame(std::move(args));
    // The wait also ends when the runner is gone, as after a shutdown during the start; hence the
    // second test of `_runner` below.
    co_await eng::WaitUntil{[this] { return !_runner || _runner->IsStartDone(); }};
    if (_runner && !_runner->IsRunning()) {
        eng::Log::Info("The online session did not start; Host and Join are back");
        CloseSession();
    }
}

void BasicSpawner::CloseSession() {
    // The runner is shut down before it is destroyed. Each part is looked up first, so a call with
    // no runner or scene manager left is harmless.
    if (eng::SessionRunner* runner = _runner.Get()) {
        runner->Shutdown();
        eng::Destroy(*runner);
    }
    if (auto* scenes = GetComponent<eng::SessionSceneManager>()) eng::Destroy(*scenes);
    _runner = nullptr;
    _spawnedCharacters.clear();
}

void BasicSpawner::OnShutdown(eng::SessionRunner& runner, std::string_view reason) {
    // A failed start is the start routine's to undo.
    if (runner.GetState() == eng::SessionRunner::State::Failed) return;
    eng::Log::Error(fmt::format("The online session ended: {}; Host and Join are back", reason));
    CloseSession();
}

std::optional<eng::net::RefusalReason> BasicSpawner::OnConnectRequest(eng::SessionRunner&) {
    // Without an online manager the count of points is 0, so every request is refused.
    if (static_cast<size_t>(numberOfRacers) >= SpawnPointCount())
        return eng::net::RefusalReason::GameFull;
    return std::nullopt;
}

void BasicSpawner::OnPlayerJoined(eng::SessionRunner& runner, eng::PlayerRef player) {
    if (!runner.IsServer()) return;
    const OnlineGameManager* manager = OnlineGameManager::Instance();
    // The count doubles as the index of the next point: after two spawns it is 2, which picks the
    // third point.
    const size_t next = static_cast<size_t>(numberOfRacers);
    const eng::Transform* point = manager != nullptr && next < manager->spawnpoints.size()
                                      ? manager->spawnpoints[next].Get()
                                      : nullptr;
    const eng::Entity* prefab = _playerPrefab.Get();
    if (point == nullptr || prefab == nullptr) {
        eng::Log::Error(
            fmt::format("No {} for player {}", prefab ? "spawn point" : "car to spawn", player.id));
        return;
    }
    eng::NetworkedObject* car = runner.Spawn(*prefab, point->Position(), point->Rotation(), player);
    // The count rises only after a successful spawn, so a failed one leaves its point for the next
    // player.
    if (car == nullptr) return;
    _spawnedCharacters[player] = car;
    ++numberOfRacers;
}

void BasicSpawner::OnPlayerLeft(eng::SessionRunner& runner, eng::PlayerRef player) {
    const auto found = _spawnedCharacters.find(player);
    // A player whose car was never spawned has no entry, and on clients the map stays empty.
    if (found == _spawnedCharacters.end()) return;
    if (eng::NetworkedObject* car = found->second.Get()) runner.Despawn(*car);
    // `numberOfRacers` stays as it is, since it indexes the next unused point: with four points
    // and four joins, one player leaving doesn't open a place.
    _spawnedCharacters.erase(found);
}

void BasicSpawner::OnInput(eng::SessionRunner&, eng::NetworkInput& input) {
    NetworkInputData data;
    // `accel` and `brake` keep their default 0, because Check refuses a record where either is
    // anything else.
    data.throttlebrake = NetworkInputData::Axis(eng::VirtualInput::GetAxis("Vertical"));
    data.steer = NetworkInputData::Axis(eng::VirtualInput::GetAxis("Horizontal"));
    input = data.Encode();
}
