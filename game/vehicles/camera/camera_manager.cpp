/*
 * Builds the list of switchable cameras in Awake and keeps one audio listener on an object of its
 * own, so that it can be moved from camera to camera. The Activate methods walk that list,
 * enabling the chosen camera and disabling the others. The minimap camera is not in the list;
 * Update drives it from the race state.
 */
#include "game/vehicles/camera/camera_manager.h"

#include "engine/core/entity.h"
#include "game/race/race_manager.h"
#include "game/vehicles/camera/player_camera.h"

namespace Vrek {

eng::Handle<CameraManager> CameraManager::instance;

void CameraManager::Awake() {
    instance = this;
    eng::Entity& holder = eng::Entity::Create("AudioListener");
    audioListener = &holder.AddComponent<eng::AudioListener>();
    for (eng::AudioListener* other : eng::Entity::FindObjectsOfType<eng::AudioListener>()) {
        // Only the listener component is destroyed; the object that carried it stays.
        if (other != audioListener.Get()) eng::Destroy(*other);
    }
    cameraList.clear();
    for (const auto* camera :
         {&startingGridCamera, &playerCamera, &cinematicCamera, &podiumCamera}) {
        if (!*camera) continue;
        bool listed = false;
        // A camera assigned to two roles is listed once.
        for (const auto& known : cameraList)
            listed = listed || known.Get() == camera->Get();
        if (!listed) cameraList.push_back(*camera);
    }
}

void CameraManager::Update() {
    const RaceManager* race = RaceManager::instance.Get();
    if (minimapCamera && race != nullptr)
        minimapCamera->SetEnabled(race->_raceState == RaceState::Racing);
}

void CameraManager::Activate(const eng::Handle<eng::Camera>& chosen) {
    // A camera the scene lacks leaves every camera as it is.
    if (!chosen) return;
    // The list dates from Awake, so a camera assigned to a role later is not switched here.
    for (const auto& camera : cameraList) {
        if (!camera) continue;
        if (camera.Get() == chosen.Get()) {
            camera->SetEnabled(true);
            SetAudioListerParent(camera->GetTransform());
        } else {
            camera->SetEnabled(false);
        }
    }
}

void CameraManager::SwicthBetweenReplayCameras() {
    if (cinematicCamera && cinematicCamera->IsEnabled()) {
        ActivatePlayerCamera();
        return;
    }
    if (!playerCamera || !playerCamera->IsEnabled()) return;
    if (auto* view = playerCamera->GetComponent<PlayerCamera>()) view->SwitchCameras();
}

void CameraManager::SetAudioListerParent(eng::Transform& parent) {
    if (!audioListener) return;
    eng::Transform& listener = audioListener->GetTransform();
    listener.SetParent(&parent, false);
    // Clearing the local offset and rotation puts the listener exactly at the camera, facing the
    // same way.
    listener.SetLocalPosition({});
    listener.SetLocalRotation(eng::Quat::Identity());
}

}  // namespace Vrek
