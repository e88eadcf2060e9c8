#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace Vrek {

// The replay and watch-the-race camera: it jumps to the trackside position nearest its target car,
// looks at it, and with the dolly zoom keeps the car the same size on screen.
class CinematicCamera : public eng::Component {
public:
    // The dolly zoom's limits: no closer than this, and a field of view the camera can take.
    static constexpr float kMinTargetDistance = 0.5f;
    static constexpr float kMinFieldOfView = 1;
    static constexpr float kMaxFieldOfView = 120;
    static constexpr float kDollySpeed = 5;

    static eng::Handle<CinematicCamera> instance;

    eng::Handle<eng::Transform> target;
    eng::Handle<eng::Transform> CameraPositionsParent;
    std::vector<eng::Handle<eng::Transform>> cameraPositions;
    eng::Handle<eng::Transform> closestPosition;
    std::vector<eng::Handle<eng::Entity>> possibleTargets;
    int targetNumber = 0;
    float initHeightAtDist = 0;
    bool dzEnabled = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The next car of `possibleTargets`, wrapping to the first after the last.
    void ChangeTarget();

private:
    void SetTarget(eng::Transform& car);
    // Every AI car, then the player's; the player's becomes the target when there is none.
    void CollectTargets();
    void StartDollyZoom();
    void MoveToClosestPosition();
};

}  // namespace Vrek
