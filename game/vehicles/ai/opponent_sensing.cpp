/*
 * Feels out the car's surroundings with rays and wheel contacts, and gets the car moving again
 * when it is stuck. Sensors refreshes the direction flags, the avoidance steer and the car to
 * overtake; CheckIfStuck weighs the front flag and the current speed to choose between waiting,
 * backing off and giving up. RunReverse ends the backing off and restarts the stuck count. GiveUp
 * can take the car out by knock-out, or by red lights and a tow that marks its Statistics, which
 * in turn keeps CheckIfStuck idle.
 */
#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Vrek {

namespace {

// The angled rays look 30 degrees off the nose, the side rays straight across.
constexpr float kAngledRayCos = 0.866025404f;
constexpr float kAngledRaySin = 0.5f;
constexpr float kStuckSpeed = 1;
constexpr int kGrassWheels = 2;
constexpr float kTowIgnoreSeconds = 3;

bool IsGrass(const std::string& material) {
    return material == "Grass" || material == "GrassCut";
}

}  // namespace

// Returns 1 only for a hit on a car still in play, and 0 for a miss, scenery or a car out of the
// race. The flag is raised on any hit and never lowered here, so several rays can share one flag
// and the caller must clear it first.
float OpponentControl::RaySensor(eng::Vec3 origin, eng::Vec3 direction, float length, bool& flag,
                                 eng::Transform** racer) const {
    eng::RaycastHit hit;
    if (!eng::Physics::RaycastIgnoring(body_.Get(), origin, direction, hit, length)) return 0;
    flag = true;
    // A car out of the race (or the ghost) is felt but not reacted to.
    if (hit.layer == ignoreCollisionLayer_ || hit.entity == nullptr) return 0;
    // The ray may hit a child part of a car, while Statistics is looked up on the root.
    eng::Transform& root = hit.entity->GetTransform().Root();
    if (root.GetEntity().GetComponent<Statistics>() == nullptr) return 0;
    if (racer != nullptr) *racer = &root;
    return 1;
}

void OpponentControl::Sensors() {
    avoidanceSteer = 0;
    somethingFront = somethingLeft = somethingRight = false;
    const eng::Transform& car = GetTransform();
    const eng::Vec3 origin = car.Position() + eng::Vec3::Up() * sensorHeight;
    const eng::Quat turn = car.Rotation();
    const eng::Vec3 forward = turn * eng::Vec3::Forward();
    const eng::Vec3 right = turn * eng::Vec3::Right();
    const eng::Vec3 side = right * forwardLateralDistance;

    eng::Transform* ahead = nullptr;
    // Only this middle ray names a car to overtake. The target is refreshed even during an
    // overtake, but a new attempt starts only from FollowingPath.
    if (RaySensor(origin, forward, forwardDistance, somethingFront, &ahead) > 0 &&
        ahead != nullptr) {
        overtakeTarget = ahead;
        if (aiState == AiState::FollowingPath) AttemptOvertake();
    }
    RaySensor(origin + side, forward, forwardDistance, somethingFront);
    RaySensor(origin - side, forward, forwardDistance, somethingFront);

    const float push = 0.5f * avoidanceSensitivity;
    // The angled and side rays: the car's forward turned about its up, which keeps them in the
    // plane of its forward and right.
    const struct {
        float along;  // cosine and sine of the turn
        float across;
        float length;
        bool right;
    } rays[] = {{kAngledRayCos, kAngledRaySin, angleDistance, true},
                {kAngledRayCos, -kAngledRaySin, angleDistance, false},
                {0, 1, sidewayDistance, true},
                {0, -1, sidewayDistance, false}};
    // The last ray to feel a car decides the steer; pushes do not add up. With
    // avoidanceSensitivity 0.1, push is 0.05: a car on the right gives -0.05, and cars straight
    // across on both sides end at +0.05, because the left side ray comes last.
    for (const auto& ray : rays) {
        bool& flag = ray.right ? somethingRight : somethingLeft;
        if (RaySensor(origin, forward * ray.along + right * ray.across, ray.length, flag) > 0)
            avoidanceSteer = ray.right ? -push : push;
    }
}

void OpponentControl::CheckIfStuck() {
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    const Statistics* own = stats.Get();
    const bool paused = !race->raceStarted || own == nullptr || own->finishedRace ||
                        own->knockedOut || aiState == AiState::Carstalled ||
                        race->_raceState == RaceState::RedLights;
    if (paused) {
        stuckTimer = 0;
        return;
    }
    // One frame above kStuckSpeed clears the count, so only an unbroken standstill adds up. With
    // something in front the car reverses after 3 s; with a clear front it waits for respawnTime,
    // 10 s by default, and gives up.
    stuckTimer = currentSpeed <= kStuckSpeed ? stuckTimer + eng::Time::DeltaTime() : 0.0f;
    if (stuckTimer >= kStuckSeconds && !reverse && somethingFront) {
        reverse = true;
        reverseTimer = 0;
    }
    if (stuckTimer >= respawnTime) GiveUp();
}

void OpponentControl::RunReverse(float dt) {
    if (!reverse) return;
    reverseTimer += dt;
    if (reverseTimer < kReverseSeconds) return;
    reverse = false;
    // Otherwise the count could still be past kStuckSeconds and a blocked car would start
    // reversing again at once.
    stuckTimer = 0;
    reverseTimer = 0;
}

void OpponentControl::CheckGrass() {
    const Dravo::VehicleController* car = dravo_controller.Get();
    if (car == nullptr) return;
    int onGrassWheels = 0;
    for (const auto& wheel : car->Wheels()) {
        if (wheel && wheel->IsGrounded() && IsGrass(wheel->GroundMaterialName())) ++onGrassWheels;
    }
    // Strictly more than two: three grounded wheels must be on grass, so a car with two wheels
    // over the verge does not count.
    onGrass = onGrassWheels > kGrassWheels;
    if (Statistics* own = stats.Get()) own->onGrass = onGrass;
}

void OpponentControl::GiveUp() {
    stuckTimer = 0;
    RaceManager* race = RaceManager::instance.Get();
    Statistics* own = stats.Get();
    if (race == nullptr || own == nullptr) return;
    if (race->_raceType == RaceType::LapKnockout) {
        if (race->dontUseRedLights != 1) race->KnockoutRacer(*own);
        return;
    }
    if (race->dontUseRedLights == 1 || own->finishedRace) return;
    if (race->_raceState != RaceState::RedLights) race->RedLightsStart();
    // Both flags make CheckIfStuck hold its timer at 0 from now on, so the car is not given up
    // again.
    own->finishedRace = true;
    own->knockedOut = true;
    for (const auto& record : race->racerList) {
        if (record && record->racerDetails.racerName == own->racerDetails.racerName)
            record->knockedOut = true;
    }
    // A car that never passed a node is towed facing the first one, or its own way.
    const eng::Transform* node = own->lastPassedNode.Get();
    if (node == nullptr && !own->path.empty()) node = own->path.front().Get();
    race->RespawnRacer(GetTransform(), node, kTowIgnoreSeconds);
}

}  // namespace Vrek
