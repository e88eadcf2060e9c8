#pragma once

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace Vrek {

// The damped chase view behind a car, shared by the race's player camera and the online car
// camera: the camera swings round to the car's heading, rises to a height above it, stands back by
// a distance that grows with the car's speed, and looks at a point just above the car. Look
// requests turn it to either side or behind for the next frame.
class ChaseView {
public:
    static constexpr const char* kPlayerDriverLayer = "PlayerDriver";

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

    struct Frame {
        eng::Transform& camera;          // what moves
        const eng::Transform& followed;  // the car, or a node on it
        float dt;                        // the time the damping fractions use
        // The camera whose culling mask shows the driver in this view; null leaves the mask.
        eng::Camera* lens = nullptr;
        bool lookRequests = true;
    };

    // One step of the chase: `rigid` gives the speed, `followed` the place, height, heading and
    // the frame of `velocityDir`.
    void Chase(const Frame& frame);

protected:
    ~ChaseView() = default;
    static void ShowDriver(eng::Camera* camera, bool visible);
};

}  // namespace Vrek
