/*
 * Keeps one car's progress through a race: path nodes, laps, clocks, best lap, and whether it has
 * finished or been knocked out. Start needs a RaceManager and takes the path, the checkpoints and
 * the starting clock from it. Update then registers nodes, checks the direction and runs the
 * timers, while OnTriggerExit turns a finish line crossing into NewLap once passedAllNodes is set.
 * A lap or a clock can lead to FinishRace, and a clock or a stranded car to a knockout.
 * finishedRace and knockedOut stop the clocks and further laps. Update and OnTriggerExit do
 * nothing while a replay plays.
 */
#include "game/race/statistics.h"

#include <cmath>

#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/player_prefs.h"
#include "game/common/car_control.h"
#include "game/common/race_keys.h"
#include "game/race/ghost_vehicle.h"
#include "game/race/progress_tracker.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/replay_manager.h"
#include "game/race/transforms_below.h"

namespace Vrek {

namespace {

constexpr float kWrongWayFrom = 120;
constexpr float kWrongWayTo = 230;
constexpr float kWrongWaySpeed = 1;
constexpr float kWrongWaySeconds = 0.1f;
// A roll between these two is a car on its side or roof: 180 lies inside, while 10 and 350 are
// slight leans and lie outside.
constexpr float kRollFrom = 80;
constexpr float kRollTo = 280;
constexpr float kMphPerMetrePerSecond = 2.237f;
// The node check and the wrong-way check fall on different frames of each interval. Phase 2 only
// comes up when the interval is at least 3.
constexpr int kRegisterPhase = 0;
constexpr int kWrongWayPhase = 2;

bool IsFinishLine(const eng::Collider& other) {
    for (const char* tag : Statistics::kFinishLineTags) {
        if (other.CompareTag(tag)) return true;
    }
    return false;
}

void ShowRaceInfo(const std::string& text, float seconds) {
    if (RaceUI* ui = RaceUI::instance.Get()) ui->ShowRaceInfo(text, seconds, eng::Color::White());
}

}  // namespace

void Statistics::Awake() {
    knockedOut = false;
    onGrass = false;
}

void Statistics::Start() {
    retired = false;
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) {
        SetEnabled(false);
        return;
    }
    CollectPath(*race);
    CollectCheckpoints(*race);
    lap = 1;
    // Checkpoint, elimination and time-limited drift races begin with time on the clock; the other
    // types leave the counter as it is.
    switch (race->_raceType) {
        case RaceType::Checkpoints:
            lapTimeCounter = race->initialCheckpointTime;
            break;
        case RaceType::Elimination:
            lapTimeCounter = race->eliminationTime;
            break;
        case RaceType::Drift:
            if (race->timeLimit) lapTimeCounter = race->driftTimeLimit;
            break;
        default:
            break;
    }
    infiniteLaps = race->_raceType == RaceType::TimeTrial;
}

void Statistics::CollectPath(const RaceManager& race) {
    // A derby race runs on the derby path (the standard one is switched off there), so its cars
    // count their nodes on the path they actually drive.
    path = TransformsBelow(race.isDemoDerby ? race.derbyPathContainer : race.pathContainer);
    // One flag per node: the two lists must keep the same length, as RegisterNodes uses one index
    // for both.
    passednodes.assign(path.size(), false);
    currentNodeNumber = 0;
    // Starting at the first node gives GiveUp a respawn place even before the car has reached any
    // node.
    lastPassedNode = path.empty() ? nullptr : path.front();
}

void Statistics::CollectCheckpoints(const RaceManager& race) {
    checkpoints.clear();
    if (const eng::Transform* container = race.checkpointContainer.Get()) {
        for (const Checkpoint* cp : container->GetEntity().GetComponentsInChildren<Checkpoint>()) {
            // Only the checkpoint kind that the race type scores is kept, so in other race types
            // the list stays empty and OnTriggerExit finds no match.
            const bool speedTrap = race._raceType == RaceType::SpeedTrap &&
                                   cp->checkpointType == Checkpoint::CheckpointType::Speedtrap;
            const bool timed = race._raceType == RaceType::Checkpoints &&
                               cp->checkpointType == Checkpoint::CheckpointType::TimeCheckpoint;
            if (speedTrap || timed) checkpoints.emplace_back(&cp->GetTransform());
        }
    }
    passedcheckpoints.assign(checkpoints.size(), false);
}

void Statistics::Update() {
    // Replayed cars drive no laps of their own.
    if (ReplayManager::IsPlaying()) return;
    // With interval 5, nodes are registered on frames 5, 10 and 15 and the direction is checked on
    // 7, 12 and 17. An interval of 0 or less gives phase 0 on each frame, so nodes are registered
    // but the direction is not checked.
    const int phase = interval > 0 ? static_cast<int>(eng::Time::FrameCount() % interval) : 0;
    if (phase == kRegisterPhase) RegisterNodes();
    if (phase == kWrongWayPhase) CheckWrongWay();
    RunTimers();
    CheckStranded();
}

// Only the node at currentNodeNumber is tested, so nodes count in order: a car that skips one
// makes no progress until its look-ahead target comes within registerDistance of it.
void Statistics::RegisterNodes() {
    const eng::Transform* lookAhead = target.Get();
    if (lookAhead == nullptr || path.empty()) return;
    const int count = static_cast<int>(path.size());
    currentNodeNumber = std::clamp(currentNodeNumber, 0, count - 1);
    if (const eng::Transform* node = path[currentNodeNumber].Get()) {
        const float distance = lookAhead->InverseTransformPoint(node->Position()).Magnitude();
        if (distance <= registerDistance) {
            passednodes[currentNodeNumber] = true;
            // This is the node before the one just reached, wrapping round: with 10 nodes,
            // reaching node 4 gives path[3] and reaching node 0 gives path[9].
            lastPassedNode = path[(currentNodeNumber - 1 + count) % count];
            ++currentNodeNumber;
        }
    }
    // As nodes are taken in order, the last flag stands for the whole lap. The wrap below does not
    // clear it; it stays set until NewLap, so the car can still cross the line afterwards.
    passedAllNodes = passednodes.back();
    if (currentNodeNumber >= count) currentNodeNumber = 0;
}

void Statistics::CheckWrongWay() {
    const eng::Transform* lookAhead = target.Get();
    if (lookAhead == nullptr) return;
    // Headings of 350 and 170 differ by 180 and fall in the wrong-way window; 350 and 10 differ by
    // 340 and fall outside, being only 20 apart.
    const float d = std::abs(lookAhead->EulerAngles().y - GetTransform().EulerAngles().y);
    // Read before the timer changes, so the flag follows the timer one check behind, both on and
    // off.
    goingWrongway = wrongwayTimer >= kWrongWaySeconds;
    if (d >= kWrongWayFrom && d <= kWrongWayTo && BodySpeed() >= kWrongWaySpeed) {
        wrongwayTimer += eng::Time::DeltaTime();
    } else {
        wrongwayTimer = 0;
    }
}

void Statistics::RunTimers() {
    RaceManager* race = RaceManager::instance.Get();
    if (race != nullptr && race->raceStarted && !finishedRace && !knockedOut) {
        const float dt = eng::Time::DeltaTime();
        if (race->timerType == TimerType::CountUp) {
            lapTimeCounter += dt;
        } else {
            lapTimeCounter -= dt;
            if (lapTimeCounter <= 0) {
                // At zero a checkpoint race knocks the car out and a drift race finishes it; for
                // the other types this method does nothing more.
                if (race->_raceType == RaceType::Checkpoints) {
                    knockedOut = true;
                    race->KnockoutRacer(*this);
                } else if (race->_raceType == RaceType::Drift && !knockedOut && !finishedRace) {
                    FinishRace();
                }
            }
        }
        totalTimeCounter += dt;
    }
    // Formatted on each call, even when the clocks stand still, so the texts match the counters
    // before the start and after the finish.
    currentLapTime = RaceManager::FormatTime(lapTimeCounter);
    totalRaceTime = RaceManager::FormatTime(totalTimeCounter);
}

void Statistics::CheckStranded() {
    RaceManager* race = RaceManager::instance.Get();
    if (knockedOut || race == nullptr) return;
    const float roll = GetTransform().LocalRotation().Roll();
    const bool stranded =
        (roll > kRollFrom && roll < kRollTo) || (race->forceWrongwayRespawn && goingWrongway);
    // The time must be unbroken: one frame that is not stranded sets it back to 0. A retirement
    // does not wait for it.
    reviveTimer = stranded ? reviveTimer + eng::Time::DeltaTime() : 0.0f;
    if (reviveTimer >= kStrandedSeconds || retired) GiveUp(*race);
}

void Statistics::GiveUp(RaceManager& race) {
    const bool redLightsOff = race.dontUseRedLights == 1;
    // A stranded car waits for the green light, and with red lights off it stays in the race; a
    // player who retired leaves it at once in every state.
    if (finishedRace || (!retired && (race._raceState == RaceState::RedLights || redLightsOff))) {
        reviveTimer = 0;
        return;
    }
    // Ignored while a stoppage is pending or under red, so a retirement starts no second one.
    if (!redLightsOff) race.RedLightsStart();
    // From here on CheckStranded returns early, so a car gives up once.
    knockedOut = true;
    if (race._raceType == RaceType::LapKnockout) {
        race.KnockoutRacer(*this);
    } else {
        // Records are matched by racer name, so each entry carrying this name is marked.
        for (const auto& record : race.racerList) {
            if (record && record->racerDetails.racerName == racerDetails.racerName)
                record->knockedOut = true;
        }
        race.RespawnRacer(GetTransform(), lastPassedNode.Get(), kStrandedSeconds);
        if (IsPlayer()) race.EndRace(rank);
    }
    reviveTimer = 0;
}

void Statistics::OnTriggerExit(eng::Collider& other) {
    if (ReplayManager::IsPlaying()) return;
    // lapTrigger is set by a crossing whether or not it counts as a lap, and further exits are
    // ignored until BlockFinishLine clears it.
    if (IsFinishLine(other) && !lapTrigger) {
        if (!finishedRace && !knockedOut && passedAllNodes) NewLap();
        lapTrigger = true;
        StartRoutine(BlockFinishLine());
    }
    const Checkpoint* cp = other.GetComponent<Checkpoint>();
    if (cp == nullptr) return;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        // A checkpoint counts once per lap; NewLap clears these flags.
        if (checkpoints[i] == &cp->GetTransform() && !passedcheckpoints[i]) {
            passedcheckpoints[i] = true;
            RegisterCheckpoint(*cp);
        }
    }
}

// Adds up frame time until it passes kLapBlockSeconds, then opens the line again, with the timer
// back at 0 for the next crossing.
eng::Routine Statistics::BlockFinishLine() {
    while (lapTriggerTimer <= kLapBlockSeconds) {
        co_await eng::NextFrame{};
        lapTriggerTimer += eng::Time::DeltaTime();
    }
    lapTrigger = false;
    lapTriggerTimer = 0;
}

void Statistics::NewLap() {
    RaceManager* race = RaceManager::instance.Get();
    if (finishedRace || knockedOut || race == nullptr) return;
    // The lap's time must be copied and stored before lapTimeCounter is set to 0 further down.
    prevLapTime = currentLapTime;
    prevLapCounter = lapTimeCounter;
    StoreBestLap();
    passednodes.assign(passednodes.size(), false);
    passedcheckpoints.assign(passedcheckpoints.size(), false);
    ++lap;
    if (!infiniteLaps) {
        // lap already counts the lap now beginning. With totalLaps 3, the second completed lap
        // makes it 3 and raises the white flag, and the third makes it 4 and finishes the car.
        if (lap == race->totalLaps && race->showRaceInfoMessages && !race->whiteFlag)
            race->whiteFlag = true;
        if (race->whiteFlag && IsPlayer()) ShowRaceInfo("Final Lap!", 2);
        // The chequered flag belongs to the race, so once one car has raised it, the others finish
        // at their next completed lap, even if they are laps down.
        if (lap > race->totalLaps || race->chequeredFlag) {
            race->chequeredFlag = true;
            FinishRace();
        }
        // With 10 laps this holds from lap 8 on, when 8, 9 and 10 are still to drive.
        if (lap >= race->totalLaps - 2) race->threeLapsLeft = true;
    }
    // A countdown carries its remaining time into the next lap.
    if (race->timerType != TimerType::CountDown) lapTimeCounter = 0;
    if (race->_raceType == RaceType::LapKnockout) ApplyLapKnockoutRule(*race);
}

void Statistics::ApplyLapKnockoutRule(RaceManager& race) {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr) return;
    const int racing = ranks->currentRacers;
    // The car in second-to-last place triggers the knockout as it completes its lap, and the lap
    // test limits it to one per lap. With 5 laps and 6 racers, lap 2 gives 5 - 2 + 3 = 6, so the
    // last car goes; once 5 are left, 6 > 5 blocks another until lap 3 gives 5.
    if (rank != racing - 1 || race.totalLaps - lap + 3 > racing) return;
    if (Statistics* last = race.GetLastPlace()) race.KnockoutRacer(*last);
}

void Statistics::StoreBestLap() {
    const bool firstLap = bestLapCounter == 0;
    // Despite its name, this compares with the best lap so far, not with the lap just before. With
    // a best of 62.0, a lap of 60.5 becomes the new best, and one of 63.0 is slower.
    const bool beatLastLap = !firstLap && prevLapCounter < bestLapCounter;
    const bool slower = !firstLap && prevLapCounter > bestLapCounter;
    if (firstLap || beatLastLap) {
        bestLapCounter = lapTimeCounter;
        bestLapTime = RaceManager::FormatTime(bestLapCounter);
    }
    // An equal lap changes nothing, not even the ghost.
    if (firstLap || beatLastLap || slower) GhostVehicleLogic(firstLap, beatLastLap);
    // The saved record is checked on each player lap, even one that is not this race's best,
    // because it is kept separately per scene.
    if (IsPlayer()) StorePlayerBestLap();
}

void Statistics::GhostVehicleLogic(bool firstLap, bool beatLastLap) {
    RaceManager* race = RaceManager::instance.Get();
    GhostVehicle* ghost = GetComponent<GhostVehicle>();
    if (race == nullptr || !race->enableGhostVehicle || ghost == nullptr) return;
    // A lap too long to keep leaves no ghost.
    if (!ghost->lapTooLong) {
        // A first or better lap goes into the cache, while a slower one takes the cached values
        // back, so the ghost follows the best lap.
        if (firstLap || beatLastLap) {
            ghost->CacheValues();
        } else {
            ghost->UseCachedValues();
        }
        race->CreateGhostVehicle(GetEntity());
    }
    // Cleared last, once the values have been cached and the ghost created, and also after a lap
    // that was too long.
    ghost->ClearValues();
}

void Statistics::StorePlayerBestLap() const {
    const std::string& scene = eng::SceneManager::ActiveSceneName();
    const std::string textKey = fmt::format("{}{}", Keys::kBestTimePrefix, scene);
    const std::string floatKey = fmt::format("{}{}", Keys::kBestTimeFloatPrefix, scene);
    const auto store = [&] {
        eng::PlayerPrefs::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
        eng::PlayerPrefs::SetFloat(floatKey, std::abs(lapTimeCounter));
    };
    // With no saved time this writes one first, so the comparison below has a stored value to
    // read.
    if (!eng::PlayerPrefs::HasKey(floatKey)) store();
    if (eng::PlayerPrefs::GetFloat(floatKey) > lapTimeCounter) store();
}

void Statistics::RegisterCheckpoint(const Checkpoint& passed) {
    const RaceManager* race = RaceManager::instance.Get();
    if (finishedRace || knockedOut || race == nullptr) return;
    if (passed.checkpointType == Checkpoint::CheckpointType::TimeCheckpoint) {
        ++checkpoint;
        // In a countdown race this bonus is added to the time left.
        lapTimeCounter += passed.timeToAdd;
        if (IsPlayer() && race->showRaceInfoMessages)
            ShowRaceInfo("+ " + RaceManager::FormatTime(passed.timeToAdd), 1);
        return;
    }
    if (race->_raceType != RaceType::SpeedTrap) return;
    // At 40 m/s this gives 89.48, counted as 89. speedRecord adds up the speeds of the traps
    // passed; it is not a top speed.
    const int mph = eng::Mathf::RoundToInt(BodySpeed() * kMphPerMetrePerSecond);
    speedRecord += static_cast<float>(mph);
    if (IsPlayer() && race->showRaceInfoMessages) ShowRaceInfo(fmt::format("+ {} mph", mph), 1);
}

void Statistics::FinishRace() {
    if (finishedRace) return;
    RaceManager* race = RaceManager::instance.Get();
    if (race != nullptr) race->ShowWinningTeam();
    finishedRace = true;
    // The distance is taken before AIMode hands the car over, so driving on after the finish does
    // not change it.
    if (const ProgressTracker* tracker = GetComponent<ProgressTracker>())
        progressDistanceAtFinish = tracker->progressDistance;
    if (race != nullptr && IsPlayer()) race->EndRace(rank);
    AIMode();
}

// Puts back only the lap count and the node result; the clocks, the best lap and finishedRace stay
// as they are.
void Statistics::Reset() {
    lap = 1;
    passedAllNodes = false;
}

void Statistics::AIMode() {
    eng::Entity& car = GetEntity();
    PlayerInputControl* input = car.GetComponent<PlayerInputControl>();
    // A car without player input keeps its driver as it is, so finishing changes nothing here for
    // an AI car.
    if (input == nullptr) return;
    input->SetEnabled(false);
    AiDriverControl* driver = car.GetComponent<AiDriverControl>();
    if (driver == nullptr) driver = AiDriverControl::AddTo(car);
    if (driver != nullptr) driver->SetEnabled(true);
}

// The reverse of AIMode: the AI driver is switched off rather than removed, so a later AIMode can
// use it again. A car without an AI driver is left alone.
void Statistics::PlayerMode() {
    eng::Entity& car = GetEntity();
    AiDriverControl* driver = car.GetComponent<AiDriverControl>();
    if (driver == nullptr) return;
    driver->SetEnabled(false);
    PlayerInputControl* input = car.GetComponent<PlayerInputControl>();
    if (input == nullptr) input = PlayerInputControl::AddTo(car);
    if (input != nullptr) input->SetEnabled(true);
}

bool Statistics::IsPlayer() const {
    return CompareTag(kPlayerTag);
}

// Without a body the speed reads 0, so such a car is not timed as going the wrong way and adds
// nothing at a speed trap.
float Statistics::BodySpeed() const {
    const eng::Rigidbody* body = GetComponent<eng::Rigidbody>();
    return body != nullptr ? body->Velocity().Magnitude() : 0.0f;
}

}  // namespace Vrek
