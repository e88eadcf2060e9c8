/*
 * Sets the driver up and connects it to the engine's callbacks. Awake finds the car's components,
 * and Start draws the random traits and prepares the attack lists and the grid block. Update then
 * senses the surroundings and advances the timers, while FixedUpdate drives with the flags Update
 * left behind. Trigger callbacks supply the brake zone speed that Drive uses as its top speed, and
 * may start nitro.
 */
#include "game/vehicles/ai/opponent_control.h"

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/brakezone.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

namespace {

constexpr float kDerbyBrakeZoneDrop = 10;
constexpr const char* kNitroTriggerTag = "NitroTrigger";

// What each difficulty level gives the driver; random values are drawn each time.
struct DifficultyValues {
    float acceleration;
    float brake;
    float wanderFrom, wanderTo;
    float nitroFrom, nitroTo;
};

constexpr DifficultyValues kEasy{0.5f, 0.5f, 0.5f, 0.75f, 0, 0.25f};
constexpr DifficultyValues kMedium{0.8f, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f};
constexpr DifficultyValues kHard{1, 1, 0, 0, 0.5f, 1};

// Custom has no table and yields null, so SetDifficulty then leaves the car's own settings
// untouched.
const DifficultyValues* ValuesOf(AiDifficulty level) {
    switch (level) {
        case AiDifficulty::Easy:
            return &kEasy;
        case AiDifficulty::Meduim:
            return &kMedium;
        case AiDifficulty::Hard:
            return &kHard;
        case AiDifficulty::Custom:
            break;
    }
    return nullptr;
}

}  // namespace

void OpponentControl::SetDifficulty(AiDifficulty level) {
    const DifficultyValues* values = ValuesOf(level);
    if (values == nullptr) return;
    difficulty = level;
    accelerationSensitivity = values->acceleration;
    brakeSensitivity = values->brake;
    // Equal bounds skip the draw: Hard gets a wander of exactly 0, so the noise in ThrottleFor has
    // no effect on it.
    accelerationWander = values->wanderFrom == values->wanderTo
                             ? values->wanderFrom
                             : eng::Random::Range(values->wanderFrom, values->wanderTo);
    nitroProbability = eng::Random::Range(values->nitroFrom, values->nitroTo);
}

void OpponentControl::Awake() {
    stats = GetComponent<Statistics>();
    dravo_controller = GetComponent<Dravo::VehicleController>();
    thisTeamsAI = GetComponent<TeamsAI>();
    body_ = GetComponent<eng::Rigidbody>();
    ignoreCollisionLayer_ = eng::Layers::NameToLayer("IgnoreCollision");
    // Second coordinate of the throttle noise, so that cars sharing the same game time waver
    // differently.
    randomValue = eng::Random::Value() * 100;
    secondWillDropOffRandom = eng::Random::Range(0.0f, 100.0f);
    // Drawn once here, with roughly even odds; ApplyAggressionRules reads it for a second-placed
    // car in the last laps.
    secondWillDropOff = secondWillDropOffRandom >= 50;
}

void OpponentControl::Start() {
    Statistics* own = stats.Get();
    if (own != nullptr) {
        own->knockedOut = false;
        // Must come before SetUpAttackCandidates, which compares the rivals' codes with this one.
        teamCode = own->racerDetails.trackCode;
    }
    gridPosition_ = GetTransform().Position();
    leftGrid_ = false;
    randomBlockNumber = eng::Random::Range(0.0f, 25.0f);
    randomBlockTime = eng::Random::Range(3.0f, 7.0f);
    SetDifficulty(difficulty);
    if (randomBehaviour) accelerationFluctationRate = eng::Random::Range(0.1f, 1.0f);
    SetUpAttackCandidates();
    GridBlockTimer();
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr || own == nullptr) return;
    for (const auto& entry : race->championshipList) {
        if (entry && entry->racerDetails.racerName == own->racerDetails.racerName)
            own->championshipPosition = entry->championshipPosition;
    }
}

void OpponentControl::Update() {
    // Sensors goes first because CheckIfStuck needs this frame's somethingFront to decide on
    // reversing.
    Sensors();
    CheckIfStuck();
    const Statistics* own = stats.Get();
    if (own == nullptr || !own->knockedOut) CheckGrass();
    RunTimers(eng::Time::DeltaTime());
}

void OpponentControl::FixedUpdate() {
    // Drive and the methods it calls dereference both handles without testing them, so this check
    // has to stay in front.
    if (!stats || !dravo_controller) return;
    Drive();
}

void OpponentControl::OnTriggerEnter(eng::Collider& other) {
    if (other.CompareTag(kNitroTriggerTag) && eng::Random::Value() <= nitroProbability)
        UseNitro(kNitroSeconds);
    // Applies a brake zone at the moment of entry instead of waiting for the first stay call.
    OnTriggerStay(other);
}

void OpponentControl::OnTriggerStay(eng::Collider& other) {
    const Brakezone* zone = other.GetComponent<Brakezone>();
    if (zone == nullptr) return;
    const RaceManager* race = RaceManager::instance.Get();
    const bool derby = race != nullptr && race->isDemoDerby;
    // Set again on each stay call, so after leaving one of two overlapping zones the other puts
    // the flag back.
    brakezone = true;
    // In a derby a zone of 50 m/s holds the car to 40.
    brakeSpeed = zone->targetSpeed - (derby ? kDerbyBrakeZoneDrop : 0.0f);
}

void OpponentControl::OnTriggerExit(eng::Collider& other) {
    // brakeSpeed keeps the last zone's value, which Drive still uses as the top speed of a
    // knocked-out car.
    if (other.GetComponent<Brakezone>() != nullptr) brakezone = false;
}

void OpponentControl::podiumfinish() {
    // FeedInputs writes both of these inputs too, so the stop holds only while Drive is not
    // feeding the car.
    if (Dravo::VehicleController* car = dravo_controller.Get()) {
        car->throttleInput = 0;
        car->brakeInput = 10;
    }
}

bool OpponentControl::FinishedRace() const {
    const Statistics* own = stats.Get();
    return own != nullptr && own->finishedRace;
}

bool OpponentControl::WrongWay() const {
    const Statistics* own = stats.Get();
    return own != nullptr && own->goingWrongway;
}

}  // namespace Vrek
