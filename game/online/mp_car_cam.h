#pragma once

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/online/i_camera_controller.h"
#include "game/online/player.h"
#include "game/vehicles/camera/chase_view.h"

// The networked car's own camera: the car driven by the local player claims the online scene's
// main camera, glides it in from wherever it is to `camNode`, then follows the car with the race
// camera's damped chase.
class MPCarCam : public Player, public ICameraController, public Vrek::ChaseView {
public:
    // The glide ends when the camera is this close to the node and facing its way.
    static constexpr float kGlideEndDistance = 0.05f;
    static constexpr float kGlideEndAlignment = 0.95f;
    static constexpr float kGlideRate = 2;

    eng::Handle<eng::Transform> rig;
    eng::Handle<eng::Transform> camNode;
    eng::Handle<eng::Transform> forwardVP;
    eng::Handle<eng::Transform> backwardVP;
    eng::Handle<eng::Transform> forwardBoostVP;
    eng::Handle<eng::Transform> backwardBoostVP;
    eng::Handle<eng::Transform> finishVP;
    float lerpFactorVP = 3;
    float lerpFactorFOV = 1.5f;
    float normalFOV = 60;
    float boostFOV = 70;
    float finishFOV = 45;
    bool useFinishVP = false;
    float _currentFOV = 60;
    eng::Handle<eng::Transform> _viewpoint;
    bool _shouldLerpCamera = true;
    bool _lastFrameLookBehind = false;

    void Awake() override;
    void Render() override;

    bool ControlCamera(eng::Camera* cam) override;
    void OnLapCompleted(int lap, bool isFinish) override;
    // Moves the camera's field of view towards `_currentFOV`.
    void SetFOV(eng::Camera& cam) const;

private:
    void Glide(eng::Transform& camera);
    const eng::Transform& Node() const;
};
