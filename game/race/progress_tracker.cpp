/*
 * Turns a car's movement into a distance along the circuit and a completion percentage. On each
 * update the car's speed is smoothed, the look-ahead point is placed from the distance known so
 * far, and that distance is then corrected against the car's position before the percentage is
 * worked out. The look-ahead point is an entity of its own, created in Awake and destroyed with
 * this component.
 */
#include "game/race/progress_tracker.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "game/race/race_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/statistics.h"

namespace Vrek {

namespace {

// How far the car may lie behind its progress point before the distance is taken back; a lead of
// any size moves it forward.
constexpr float kBehindTolerance = 5;
constexpr float kCatchUpShare = 0.5f;
// A car still racing never reads more than 99, which leaves 100 to cars that have finished.
constexpr float kUnfinishedCap = 99;
constexpr float kFinished = 100;

float RoundToHundredths(float percent) {
    return eng::Mathf::Round(percent * 100.0f) / 100.0f;
}

}  // namespace

void ProgressTracker::Awake() {
    target = &eng::Entity::Create("pt").GetTransform();
    circuit = eng::Entity::FindObjectOfType<WaypointCircuit>();
    _statistics = GetComponent<Statistics>();
    if (Statistics* stats = _statistics.Get()) stats->target = target;
}

void ProgressTracker::Start() {
    eng::Transform* point = target.Get();
    const Statistics* stats = _statistics.Get();
    if (point != nullptr && stats != nullptr)
        point->GetEntity().SetName(stats->racerDetails.racerName + " Progress Tracker");
}

void ProgressTracker::OnDestroy() {
    if (eng::Transform* point = target.Get()) eng::Destroy(point->GetEntity());
}

void ProgressTracker::Update() {
    // While a replay plays, the distance, speed and completion keep their last values.
    if (!RaceManager::instance || !circuit || ReplayManager::IsPlaying()) return;
    const float dt = eng::Time::DeltaTime();
    const eng::Vec3 position = GetTransform().Position();
    if (dt > 0) {
        const float measured = eng::Vec3::Distance(lastPosition, position) / dt;
        // The frame time is the blend weight: at 0.02 s the speed moves 2% of the way to the
        // measured one, so a single jump hardly shows.
        speed = eng::Mathf::Lerp(speed, measured, dt);
    }
    MoveTarget();
    FollowCar();
    lastPosition = position;
    if (Statistics* stats = _statistics.Get()) raceCompletion = ComputeRaceCompletion(*stats);
}

void ProgressTracker::MoveTarget() {
    eng::Transform* point = target.Get();
    if (point == nullptr) return;
    WaypointCircuit& path = *circuit;
    // With the default settings and a speed of 50, the point lies 20 + 0.1 * 50 = 25 ahead, while
    // its heading is read 20 + 0.5 * 50 = 45 ahead.
    point->SetPosition(path.GetRoutePosition(progressDistance + lookAheadForTargetOffset +
                                             lookAheadForTargetFactor * speed));
    const eng::Vec3 heading = path.GetRoutePoint(progressDistance + lookAheadForSpeedOffset +
                                                 lookAheadForSpeedFactor * speed)
                                  .direction;
    if (heading != eng::Vec3{}) point->SetRotation(eng::Quat::LookRotation(heading));
}

void ProgressTracker::FollowCar() {
    progressPoint = circuit->GetRoutePoint(progressDistance);
    const eng::Vec3 delta = progressPoint.position - GetTransform().Position();
    // The delta runs from the car to the progress point, so a negative value means the car has
    // passed the point. Half the gap is then added: 4 ahead moves the distance on by 2.
    const float along = eng::Vec3::Dot(delta, progressPoint.direction);
    if (along < 0) {
        progressDistance += delta.Magnitude() * kCatchUpShare;
    } else if (along > kBehindTolerance) {
        progressDistance -= delta.Magnitude() * kCatchUpShare;
    }
}

float ProgressTracker::ComputeRaceCompletion(Statistics& stats) const {
    const RaceManager* race = RaceManager::instance.Get();
    WaypointCircuit* path = circuit.Get();
    if (race == nullptr || path == nullptr) return raceCompletion;
    const float laps = static_cast<float>(race->totalLaps);
    const float length = path->Length();
    // 1500 along a race of 3 laps of 1000 gives 50; a path or race of no length gives 0 instead of
    // a division by zero.
    const float running =
        length > 0 && laps > 0 ? progressDistance / (length * laps) * 100.0f : 0.0f;
    float percent = 0;
    if (stats.knockedOut) {
        // A knocked-out car ranks last from then on and counts as out of the race.
        stats.finishedRace = true;
    } else if (stats.finishedRace) {
        if (stats.lap > race->totalLaps) {
            percent = kFinished;
        } else if (race->_raceType != RaceType::LapKnockout) {
            // A finished car short of its laps keeps its share of the distance, except in a lap
            // knockout, where it stays at 0.
            percent = std::min(running, kFinished);
        }
    } else {
        percent = std::min(running, kUnfinishedCap);
    }
    return RoundToHundredths(percent);
}

}  // namespace Vrek
