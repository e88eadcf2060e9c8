#pragma once

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace Vrek {

// The track scene's camera switcher: exactly one of the grid, player, cinematic and podium
// cameras is on at a time, and the scene's single audio listener rides with it. The minimap
// camera is on only while racing.
class CameraManager : public eng::Component {
public:
    static eng::Handle<CameraManager> instance;

    std::vector<eng::Handle<eng::Camera>> cameraList;
    eng::Handle<eng::AudioListener> audioListener;
    eng::Handle<eng::Camera> startingGridCamera;
    eng::Handle<eng::Camera> playerCamera;
    eng::Handle<eng::Camera> cinematicCamera;
    eng::Handle<eng::Camera> minimapCamera;
    eng::Handle<eng::Camera> podiumCamera;

    void Awake() override;
    void Update() override;

    void ActivateStartingGridCamera() { Activate(startingGridCamera); }
    void ActivatePlayerCamera() { Activate(playerCamera); }
    void ActivateCinematicCamera() { Activate(cinematicCamera); }
    void ActivatePodiumCamera() { Activate(podiumCamera); }
    // From the cinematic camera back to the player camera; on the player camera, its next view.
    void SwicthBetweenReplayCameras();
    void SetAudioListerParent(eng::Transform& parent);

private:
    void Activate(const eng::Handle<eng::Camera>& chosen);
};

}  // namespace Vrek
