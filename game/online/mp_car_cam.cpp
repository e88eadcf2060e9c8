/*
 * Lets the locally driven car claim the scene's main camera through OnlineGameManager and then
 * steer it. Render makes the claim, after which the manager calls ControlCamera in its LateUpdate.
 * While `_shouldLerpCamera` is set the camera glides towards the node; once it arrives, the shared
 * chase view takes over.
 */
#include "game/online/mp_car_cam.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/online/online_game_manager.h"
#include "game/race/race_types.h"

void MPCarCam::Awake() {
    Player::Awake();
    _viewpoint = forwardVP;
    // Every networked car is tagged "Player": this camera follows its own car.
    target = &GetTransform();
    rigid = GetComponent<eng::Rigidbody>();
}

void MPCarCam::Render() {
    Player::Render();
    // Used only when the car has no rigid body of its own; the body and the target then come from
    // the tagged car.
    if (!rigid) {
        if (eng::Entity* car = eng::Entity::FindWithTag(Vrek::kPlayerTag)) {
            target = &car->GetTransform();
            rigid = car->GetComponent<eng::Rigidbody>();
        }
    }
    // Input authority limits the claim to the local player's car, and the manager's flag keeps a
    // camera that is already held from being taken over.
    if (HasInputAuthority() && _shouldLerpCamera && !OnlineGameManager::IsCameraControlled()) {
        if (eng::Transform* r = rig.Get()) r->SetRotation(GetTransform().Rotation());
        OnlineGameManager::GetCameraControl(*this);
    }
}

const eng::Transform& MPCarCam::Node() const {
    const eng::Transform* node = camNode.Get();
    // Without a camera node the car's own transform serves, so callers needn't test for null.
    return node != nullptr ? *node : GetTransform();
}

bool MPCarCam::ControlCamera(eng::Camera* cam) {
    if (IsDestroyed()) {
        eng::Log::Warning("Releasing camera from kart");
        return false;
    }
    // No camera this frame isn't a reason to give up control, so the claim is kept.
    if (cam == nullptr) return true;
    if (_shouldLerpCamera) {
        Glide(cam->GetTransform());
    } else {
        Chase({.camera = cam->GetTransform(),
               .followed = Node(),
               .dt = TickDeltaTime(),
               .lens = nullptr,
               .lookRequests = false});
    }
    return true;
}

void MPCarCam::Glide(eng::Transform& camera) {
    const eng::Transform& node = Node();
    // The share follows frame time: at 0.02 s it is 2 * 0.02 = 0.04 of the remaining way. The
    // clamp stops a long frame from overshooting the node.
    const float share = std::clamp(kGlideRate * eng::Time::DeltaTime(), 0.0f, 1.0f);
    camera.SetPosition(eng::Vec3::Lerp(camera.Position(), node.Position(), share));
    camera.SetRotation(eng::Quat::Slerp(camera.Rotation(), node.Rotation(), share));
    const bool close = eng::Vec3::Distance(camera.Position(), node.Position()) < kGlideEndDistance;
    // The dot product of the two forward directions exceeds 0.95 when they are within about 18
    // degrees.
    const bool aligned = eng::Vec3::Dot(camera.Forward(), node.Forward()) > kGlideEndAlignment;
    if (close && aligned) _shouldLerpCamera = false;
}

void MPCarCam::OnLapCompleted(int /*lap*/, bool isFinish) {
    if (isFinish) useFinishVP = true;
}

void MPCarCam::SetFOV(eng::Camera& cam) const {
    const float share = std::clamp(eng::Time::DeltaTime() * lerpFactorFOV, 0.0f, 1.0f);
    cam.SetFieldOfView(eng::Mathf::Lerp(cam.FieldOfView(), _currentFOV, share));
}
