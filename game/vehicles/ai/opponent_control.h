#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "game/common/car_control.h"

namespace eng {
class Rigidbody;
class Collider;
class Collision;
}  // namespace eng

namespace Dravo {
class VehicleController;
}

namespace Vrek {

class Statistics;
class TeamsAI;
class RaceManager;

// The AI driver of a car. Each physics step it picks a point to steer at (the race path's
// look-ahead point, or the car it attacks), works out the speed it wants, and feeds throttle,
// brake and steering to the car's VehicleController as a player would. Each frame it feels its
// surroundings with seven rays and checks for grass and for being stuck. One class in several
// files: settings and lifecycle here, sensing and recovery, navigation, aggression and tactics.
//
// The timed steps (reverse, overtake, stall, attack search, aggression hold, nitro, grid block)
// are timers advanced in Update, not routines, so a race of eight cars allocates nothing per step.
class OpponentControl : public AiDriverControl {
public:
    using AiDifficulty = Vrek::AiDifficulty;
    enum class AiState { FollowingPath = 0, Overtaking = 1, Carstalled = 2 };

    // Settings, set per car template.
    AiDifficulty difficulty = AiDifficulty::Meduim;
    float accelerationSensitivity = 1;
    float brakeSensitivity = 1;
    float accelerationWander = 0.1f;
    float accelerationFluctationRate = 0.5f;
    float steerSensitivity = 0.01f;
    float avoidanceSensitivity = 0.1f;
    float cautionSpeed = 0.3f;
    float cautionAngle = 45;
    float cautionAmount = 30;
    float nitroProbability = 0.5f;
    float maxOvertakeTime = 5;
    bool randomBehaviour = true;
    float forwardDistance = 18;
    float forwardLateralDistance = 1.5f;
    float angleDistance = 8;
    float sidewayDistance = 2.5f;
    float sensorHeight = 0.5f;
    float respawnTime = 10;
    float brakeSpeed = 50;

    // Run-time state.
    AiState aiState = AiState::FollowingPath;
    eng::Handle<Statistics> stats;
    eng::Handle<Dravo::VehicleController> dravo_controller;
    eng::Handle<eng::Transform> target;
    eng::Handle<eng::Transform> overtakeTarget;
    eng::Handle<eng::Transform> targetAttack;
    eng::Vec3 offsetTargetPos{};
    eng::Vec3 steerVector{};
    float newSteer = 0;
    float avoidanceSteer = 0;
    float randomValue = 0;
    float requiredSpeed = 0;
    float aproachingAngle = 0;
    float spinningAngle = 0;
    float cautionRequired = 0;
    float throttleSensitvity = 0;
    float throttle = 0;
    float stuckTimer = 0;
    float reverseTimer = 0;
    float topSpeed = 0;
    float currentSpeed = 0;
    bool reverse = false;
    bool somethingFront = false;
    bool somethingLeft = false;
    bool somethingRight = false;
    bool brakezone = false;
    bool onGrass = false;
    bool carAttackInFront = false;

    // Aggression and tactics.
    int agroMeter = 0;
    bool leadingCarAttack = false;
    bool searchingForTarget = false;
    bool settingAgroLevel = false;
    std::vector<eng::Handle<eng::Transform>> possibleTargets;
    std::vector<eng::Handle<Statistics>> targetStatistics;
    eng::Handle<TeamsAI> thisTeamsAI;
    std::string teamCode;
    float secondWillDropOffRandom = 0;
    bool secondWillDropOff = false;
    bool blockOnStart = false;
    float blockOnStartTimer = 0;
    float randomBlockTime = 0;
    float randomBlockNumber = 0;
    bool overtakeNow = false;
    float overtakeCounter = 0;
    bool stalledNow = false;
    float stalledTimer = 0;
    bool usingNitro = false;
    float impactforcex = 0;
    float impactforcey = 0;
    float impactforcez = 0;
    int engineDamage = 0;

    // How long the timed steps last, seconds.
    static constexpr float kStuckSeconds = 3;
    static constexpr float kReverseSeconds = 1.5f;
    static constexpr float kSearchSeconds = 0.03f;
    static constexpr float kAgroHoldSeconds = 1;
    static constexpr float kStallSeconds = 2;
    static constexpr float kNitroSeconds = 5;

    void SetDifficulty(AiDifficulty level) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    // Sensing and recovery (opponent_sensing.cpp), each frame.
    void Sensors();
    void CheckIfStuck();
    void CheckGrass();
    // Gives a stranded car up: red lights and a tow, or a knock-out.
    void GiveUp();

    // Stops the car where it is; kept for a podium scene.
    void podiumfinish();

    // Aggression and tactics (opponent_aggression.cpp).
    void SetUpAttackCandidates();
    // One walk of the attack search; the next starts kSearchSeconds later.
    void GetClosestEnemy();
    void ApplyAggressionRules();
    // Starts the aggression routine for a rule rank (1 calm, 2 any car, 3 the other team's
    // leader) unless one is running.
    void RunoffModeSetAgro(int rank);
    void AttemptOvertake();
    void EndOvertake();
    void carStalled();
    void EndCarStalled();
    void UseNitro(float seconds);
    void GridBlockTimer();
    // True while this car holds the field up at the start.
    bool BlocksTheStart() const;
    // Collision effects of an impulse (world axes, N·s) from the other root `other`.
    void TakeImpact(eng::Vec3 impulse, eng::Transform* other);

    // The speed the car wants this step, and a speed lowered by the caution in force.
    float WantedSpeed() const;
    float Cautious(float speed) const;

private:
    // Navigation (opponent_navigation.cpp), each physics step.
    void Drive();
    void AttackGeometry();
    eng::Vec3 ChooseTarget();
    void WorkOutCaution(const eng::Transform& steerAt);
    float ThrottleFor(float wanted) const;
    void FeedInputs(float steer);
    // Says once that the car has left its grid slot: the start works.
    void NoteLeavingTheGrid();

    // Timers of the timed steps (opponent_aggression.cpp, opponent_sensing.cpp).
    void RunTimers(float dt);
    void RunReverse(float dt);
    void RunOvertake(float dt);
    void RunStall(float dt);
    void RunAgroHold(float dt);

    float RaySensor(eng::Vec3 origin, eng::Vec3 direction, float length, bool& flag,
                    eng::Transform** racer = nullptr) const;

    float AttackDistance() const { return attackDistance_; }
    bool WrongWay() const;
    bool FinishedRace() const;
    // The attacked car has been knocked out.
    bool TargetOutOfTheRace() const;

    eng::Handle<eng::Rigidbody> body_;
    // The layer of cars out of the race; the content names it before any race.
    int ignoreCollisionLayer_ = -1;
    // Attack geometry of this step.
    float attackDistance_ = 0;
    eng::Vec3 attackPoint_{};
    float attackSpeed_ = 0;
    float attackAngle_ = 0;
    // Timed-step state.
    float searchTimer_ = 0;
    float agroTimer_ = 0;
    int agroRank_ = 0;
    bool agroWaitFirst_ = false;
    float nitroTimer_ = 0;
    float nitroForce_ = 0;
    // Where the car stood at the start, until it has left the grid.
    eng::Vec3 gridPosition_{};
    bool leftGrid_ = false;
};

}  // namespace Vrek
