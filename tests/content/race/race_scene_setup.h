#pragma once

#include <functional>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"
#include "game/vehicles/camera/camera_manager.h"

namespace content::testing {

// Loads a track scene, seeded (every run drives the same race), with `setUp` run on its race
// manager as the scene loads, before the cars are spawned; `step` runs one frame, and the scene
// is in play after two. False when the scene has no race.
inline bool LoadRaceScene(const std::string& scene,
                          const std::function<void(Vrek::RaceManager&)>& setUp,
                          const std::function<void()>& step) {
    eng::Random::InitState(7);
    const int subscription = eng::SceneManager::SubscribeSceneLoaded([&](eng::Scene&) {
        if (Vrek::RaceManager* race = Vrek::RaceManager::instance.Get()) setUp(*race);
    });
    eng::SceneManager::LoadScene(scene);
    step();
    step();
    eng::SceneManager::UnsubscribeSceneLoaded(subscription);
    return static_cast<bool>(Vrek::RaceManager::instance);
}

// Sets a loading race up as a time trial of `laps` laps.
inline std::function<void(Vrek::RaceManager&)> TimeTrialOf(int laps) {
    return [laps](Vrek::RaceManager& race) {
        race.totalLaps = laps;
        race._raceType = Vrek::RaceType::TimeTrial;
    };
}

// The time trial's own start is not part of the game: the race is handed over here as another
// race's countdown hands it over (the race state, the HUD and the player camera), and the AI
// drives the player's car. Returns the player's car.
inline Vrek::Statistics& StartTimeTrial() {
    Vrek::Statistics& player =
        *eng::Entity::FindWithTag(Vrek::kPlayerTag)->GetComponent<Vrek::Statistics>();
    Vrek::RaceManager& race = *Vrek::RaceManager::instance;
    race.SwitchRaceState(Vrek::RaceState::Racing);
    if (Vrek::CameraManager* cameras = Vrek::CameraManager::instance.Get())
        cameras->ActivatePlayerCamera();
    race.StartRace();
    player.AIMode();
    return player;
}

}  // namespace content::testing
