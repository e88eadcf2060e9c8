/*
 * Keeps one manager alive across scene loads and lends the main camera to one controller at a
 * time. A controller claims it through GetCameraControl, and LateUpdate then calls it every frame
 * until it declines, is destroyed or a new scene loads.
 */
#include "game/online/online_game_manager.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/online/i_camera_controller.h"
#include "game/race/start_light_control.h"
#include "game/race/transforms_below.h"

eng::Handle<OnlineGameManager> OnlineGameManager::instance_;

void OnlineGameManager::Awake() {
    if (instance_) {
        // A second manager removes its whole entity and returns before it subscribes, so the first
        // keeps its state.
        eng::Destroy(GetEntity());
        return;
    }
    instance_ = this;
    eng::KeepAcrossLoads(GetEntity());
    ReadScene();
    // Kept across loads, it reads each new scene's camera and spawn points.
    runtime_.sceneLoaded = eng::SceneManager::SubscribeSceneLoaded([this](eng::Scene&) {
        // A claim belongs to the scene it was made in; dropping it lets a controller in the new
        // scene claim the camera.
        runtime_.owned = false;
        cameraController = nullptr;
        ReadScene();
    });
}

void OnlineGameManager::ReadScene() {
    camera = eng::Camera::Main();
    spawnpoints = Vrek::TransformsBelow(spawnpointContainer);
}

void OnlineGameManager::Start() {
    if (auto* lights = GetComponent<Vrek::StartLightControl>()) lights->StartLightsOff();
}

void OnlineGameManager::OnDestroy() {
    if (runtime_.sceneLoaded >= 0) eng::SceneManager::UnsubscribeSceneLoaded(runtime_.sceneLoaded);
}

void OnlineGameManager::GetCameraControl(ICameraController& controller) {
    OnlineGameManager* manager = Instance();
    // The claim is stored as a component handle, which can tell when its owner is gone; a
    // controller that isn't a component is ignored.
    auto* owner = dynamic_cast<eng::Component*>(&controller);
    if (manager == nullptr || owner == nullptr) return;
    manager->cameraController = owner;
    manager->runtime_.owned = true;
}

bool OnlineGameManager::IsCameraControlled() {
    const OnlineGameManager* manager = Instance();
    return manager != nullptr && manager->runtime_.owned;
}

void OnlineGameManager::LateUpdate() {
    // The flag tells an unclaimed camera from one whose owner has vanished, since the handle is
    // empty in both cases.
    if (!runtime_.owned) return;
    eng::Component* owner = cameraController.Get();
    if (owner == nullptr || owner->GetEntity().IsDestroyed()) {
        eng::Log::Warning("Phantom object detected");
        runtime_.owned = false;
        cameraController = nullptr;
        return;
    }
    auto* controller = dynamic_cast<ICameraController*>(owner);
    if (controller == nullptr || !controller->ControlCamera(camera.Get())) {
        runtime_.owned = false;
        cameraController = nullptr;
    }
}
