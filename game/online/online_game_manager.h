#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

class ICameraController;

// The online scene's manager, kept across loads (the first one wins; a later copy destroys its
// object): the spawn points the spawner places cars at, the main camera, and who drives it. After
// each frame's updates it hands the main camera to its owner, and drops an owner that is gone or
// declines.
class OnlineGameManager : public eng::Component {
public:
    eng::Handle<eng::Camera> camera;
    // The camera's owner: a component that is an ICameraController.
    eng::Handle<eng::Component> cameraController;
    std::vector<eng::Handle<eng::Transform>> spawnpoints;
    eng::Handle<eng::Transform> spawnpointContainer;

    static OnlineGameManager* Instance() { return instance_.Get(); }
    // Makes `controller` (a component) the camera's owner, replacing any other.
    static void GetCameraControl(ICameraController& controller);
    // True while an owner is set (until a pass finds it gone).
    static bool IsCameraControlled();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The main camera and the spawn points of the scene now loaded.
    void ReadScene();

    static eng::Handle<OnlineGameManager> instance_;

    struct Runtime {
        bool owned = false;
        int sceneLoaded = -1;
    };
    eng::NotCopied<Runtime> runtime_;
};
