/*
 * Keeps a list of cars and a list of places, and after each frame's updates puts the camera at the
 * place nearest the current target, facing it. The field of view is then recomputed from the new
 * distance, against a reference height taken when a target is first set. Cars are gathered at
 * start and again in each update while the list is empty, and a lost target is replaced by the
 * player's car.
 */
#include "game/vehicles/camera/cinematic_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/race/race_types.h"

namespace Vrek {

eng::Handle<CinematicCamera> CinematicCamera::instance;

void CinematicCamera::Awake() {
    instance = this;
}

void CinematicCamera::Start() {
    cameraPositions.clear();
    if (CameraPositionsParent) {
        for (eng::Transform* place :
             CameraPositionsParent->GetEntity().GetComponentsInChildren<eng::Transform>(true)) {
            // The search also returns the parent's own transform, which is not one of the places.
            if (place != CameraPositionsParent.Get()) cameraPositions.emplace_back(place);
        }
    }
    CollectTargets();
}

void CinematicCamera::Update() {
    // The race spawns its cars in its own start, which may come after this camera's.
    if (possibleTargets.empty()) CollectTargets();
    if (target) return;
    if (eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag))
        SetTarget(player->GetTransform());
}

void CinematicCamera::CollectTargets() {
    possibleTargets.clear();
    for (eng::Entity* car : eng::Entity::FindAllWithTag(kOpponentTag))
        possibleTargets.emplace_back(car);
    if (eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag)) {
        possibleTargets.emplace_back(player);
        if (!target) SetTarget(player->GetTransform());
    }
}

void CinematicCamera::SetTarget(eng::Transform& car) {
    target = &car;
    // The zoom is measured against the first car the camera follows.
    if (!dzEnabled) StartDollyZoom();
}

void CinematicCamera::StartDollyZoom() {
    const eng::Camera* camera = GetComponent<eng::Camera>();
    // Leaving here keeps dzEnabled false, so the next SetTarget tries again.
    if (camera == nullptr || !target) return;
    const float away = std::max(kMinTargetDistance,
                                eng::Vec3::Distance(GetTransform().Position(), target->Position()));
    // The height the view spans at the target's distance: 60 degrees at 10 gives 2 * 10 * tan(30)
    // = 11.5.
    initHeightAtDist = 2 * away * std::tan(camera->FieldOfView() * 0.5f * eng::Mathf::Deg2Rad);
    dzEnabled = true;
}

void CinematicCamera::LateUpdate() {
    if (!target || cameraPositions.empty()) return;
    // The move comes first because both the aim and the distance below depend on the new place.
    MoveToClosestPosition();
    eng::Transform& self = GetTransform();
    self.LookAt(*target);
    eng::Camera* camera = GetComponent<eng::Camera>();
    if (dzEnabled && camera != nullptr) {
        const float away =
            std::max(kMinTargetDistance, eng::Vec3::Distance(self.Position(), target->Position()));
        // The inverse of the reference height: 11.5 seen from 20 gives 2 * atan(5.77 / 20), about
        // 32 degrees, so a farther car gets a narrower view.
        const float fov = 2 * std::atan(initHeightAtDist * 0.5f / away) * eng::Mathf::Rad2Deg;
        camera->SetFieldOfView(std::clamp(fov, kMinFieldOfView, kMaxFieldOfView));
    }
    self.SetPosition(self.Position() +
                     self.Forward() *
                         (kDollySpeed * eng::Input::GetAxis("Vertical") * eng::Time::DeltaTime()));
}

void CinematicCamera::MoveToClosestPosition() {
    float best = std::numeric_limits<float>::max();
    for (const auto& place : cameraPositions) {
        if (!place) continue;
        const float d = eng::Vec3::Distance(place->Position(), target->Position());
        // On equal distances the earlier place in the list is kept.
        if (d < best) {
            best = d;
            closestPosition = place;
        }
    }
    if (closestPosition) GetTransform().SetPosition(closestPosition->Position());
}

void CinematicCamera::ChangeTarget() {
    if (possibleTargets.empty()) return;
    // The number names the car to take next: with three cars, 3 wraps to 0 here.
    if (targetNumber >= static_cast<int>(possibleTargets.size()) || targetNumber < 0)
        targetNumber = 0;
    // A car that no longer exists leaves the target as it is, but its turn is still used up, so
    // the next call moves on.
    if (eng::Entity* car = possibleTargets[static_cast<size_t>(targetNumber)].Get())
        SetTarget(car->GetTransform());
    ++targetNumber;
}

}  // namespace Vrek
