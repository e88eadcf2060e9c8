#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/common/car_control.h"
#include "game/vehicles/camera/camera_mode.h"

namespace Vrek {

// The camera that follows the player's car: a damped chase view, and the fixed, first-person and
// bonnet views at the car's camera markers. The switch control cycles chase, marker 1, ...,
// marker n, chase; look controls (and reversing) turn the view sideways or back.
class PlayerCamera : public eng::Component {
public:
    using CameraMode = Vrek::CameraMode;

    // Reversing faster than this turns the chase view round by itself.
    static constexpr float kLookBackSpeed = -2;
    static constexpr const char* kPlayerDriverLayer = "PlayerDriver";

    CameraMode cameraMode = CameraMode::Chase;
    eng::Handle<eng::Rigidbody> rigid;
    eng::Handle<eng::Transform> target;
    float distance = 5;
    float height = 1.5f;
    float lookAtHeight = 0.5f;
    float heightDamping = 5;
    float rotationDamping = 2.5f;
    float distanceZoomSpeed = 5;
    float distanceMultiplier = 0.05f;
    bool distanceBasedOnVelocity = true;
    float currentDistance = 0;
    float wantedRotationAngle = 0;
    float wantedHeight = 0;
    float currentRotationAngle = 45;
    float currentHeight = 0;
    eng::Quat currentRotation = eng::Quat::Identity();
    eng::Vec3 wantedPosition;
    eng::Vec3 velocityDir;
    bool lookLeft = false;
    bool lookRight = false;
    bool lookBack = false;
    float xSpeed = 100;
    float ySpeed = 100;
    float yMinLimit = -20;
    float yMaxLimit = 30;
    float xMinLimit = -60;
    float xMaxLimit = 60;
    float x = 0;
    float y = 0;
    bool allowOrbit = true;
    bool autoSnapRotation = true;
    float orbitX = 0;
    float orbitY = 0;
    float autoSnapTimer = 0;
    std::vector<eng::Handle<eng::Transform>> fixedCamPosition;
    int index = -1;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Applies the view of the current marker index; past the last marker, back to the chase.
    void CycleCameraPositions();
    // The next view.
    void SwitchCameras();
    // Wraps once into -360..360, then clamps.
    static float ClampAngle(float angle, float min, float max);

private:
    void FindTarget();
    void ReadInput();
    void ChaseView(eng::Camera* camera);
    void MarkerView(eng::Camera* camera, float lookBackOffset);
    void FirstPersonView();
    void SetDriverVisible(eng::Camera* camera, bool visible) const;
    const eng::Transform* CurrentMarker() const;
};

}  // namespace Vrek
