/*
 * Overrides driving parameters on one car's VehicleController, either the assigned one or one
 * found through its parents. Start runs once and picks a branch: a derby car takes a model preset
 * and stops there, while a race car takes a difficulty or championship level, part of which a
 * Runoff race then overwrites. Fields that no branch writes keep what the car came with. Update
 * works apart from this and derives the tyre friction from the current speed and the race's grid
 * block.
 */
#include "game/vehicles/ai/qel_ai_difficulty.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/common/car_control.h"
#include "game/common/pref_keys.h"
#include "game/race/race_manager.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

namespace {

constexpr float kReverseTopSpeed = 20;
// Easy and Medium share the top speed of 50; only the curve sets them apart, 0.3 against 0.45.
constexpr float kEasyTopSpeed = 50;
constexpr float kEasyCurve = 0.3f;
constexpr float kMediumTopSpeed = 50;
constexpr float kMediumCurve = 0.45f;
constexpr float kRunoffTopSpeed = 55;
constexpr float kRunoffDriveForce = 25000;
constexpr float kRunoffCurve = 0.41f;
constexpr float kSlowSpeed = 15;
constexpr float kBlockGrip = 2.0f;
constexpr float kDerbyGrip = 1.3f;
constexpr float kFastGrip = 1.5f;
constexpr float kSlowGrip = 1.1f;

// One derby model's preset; a missing top speed or steering help keeps the template's.
struct DerbyPreset {
    float maxSpeedForward;  // 0: unchanged
    float maxDriveForce;
    float forceCurveShape;
    float maxDriveSlip;
    float driveForceToMaxSlip;
    float tireFrictionBalance;
    float aeroBalance;
    float handlingBias;
    bool steering;  // sets the assist and the traction ratio
    float tractionControlRatio;
};

// The leading 0 leaves the top speed alone, and with `steering` false the closing 0 is never
// copied to the car.
constexpr DerbyPreset kIntegra{0, 6000, 0.5f, 8, 10000, 0.5f, 0.5f, 0.53f, false, 0};
constexpr DerbyPreset kRoadrunner{30, 12000, 0.6f, 17, 6000, 0.55f, 0.52f, 0.6f, true, 0.2f};
constexpr DerbyPreset kHQ{40, 12000, 0.8f, 17, 6000, 0.55f, 0.52f, 0.56f, true, 0.2f};
constexpr DerbyPreset kHearse{40, 12000, 0.6f, 17, 6000, 0.5f, 0.7f, 0.52f, true, 0.2f};
constexpr DerbyPreset kVolvo{30, 12000, 0.6f, 17, 6000, 0.57f, 0.52f, 0.56f, true, 0.8f};
constexpr float kDerbySteeringAssistRatio = 0.7f;

void Apply(VehicleController& car, const DerbyPreset& preset) {
    if (preset.maxSpeedForward > 0) car.maxSpeedForward = preset.maxSpeedForward;
    car.maxDriveForce = preset.maxDriveForce;
    car.forceCurveShape = preset.forceCurveShape;
    car.maxDriveSlip = preset.maxDriveSlip;
    car.driveForceToMaxSlip = preset.driveForceToMaxSlip;
    car.tireFrictionBalance = preset.tireFrictionBalance;
    car.aeroBalance = preset.aeroBalance;
    car.handlingBias = preset.handlingBias;
    if (!preset.steering) return;
    car.steeringAssist = true;
    car.steeringAssistRatio = kDerbySteeringAssistRatio;
    car.tractionControlRatio = preset.tractionControlRatio;
}

void SetEngine(VehicleController& car, float topSpeed, float curve) {
    car.maxSpeedForward = topSpeed;
    car.forceCurveShape = curve;
}

}  // namespace

void QelAIDifficulty::Start() {
    if (!m_target) m_target = GetComponentInParent<VehicleController>();
    VehicleController* car = m_target.Get();
    if (car == nullptr) return;
    // Set ahead of the branches, so it also holds for derby cars and for cars without a race.
    car->maxSpeedReverse = kReverseTopSpeed;
    // Derby tuning needs no race manager, so it comes before the lookup; the return keeps race
    // values from overwriting the preset.
    if (isDemoDerby) {
        ApplyDerbyPresets(*car);
        return;
    }
    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    // A car in a showroom has no race to be tuned for.
    if (race == nullptr) return;
    const auto championship = Vrek::ChampionshipOpponents::Current();
    if (race->_raceType != Vrek::RaceType::Runoff && !championship) ApplyOption(*car);
    if (championship) ApplyChampionshipLevel(*car, *championship);
    // Has to come last: in a championship Runoff the opponent level may just have set a top speed
    // of 50, which this raises to 55.
    if (race->_raceType == Vrek::RaceType::Runoff) ApplyRunoffEngine(*car);
}

// The flags are tested one after another, not as alternatives, so a later preset overwrites an
// earlier one: with Integra and Volvo both set, the drive force goes to 6000 and then to 12000.
void QelAIDifficulty::ApplyDerbyPresets(VehicleController& car) const {
    if (isIntegra) Apply(car, kIntegra);
    if (isRoadrunner) Apply(car, kRoadrunner);
    if (isHQ) Apply(car, kHQ);
    if (isHearse) Apply(car, kHearse);
    if (isVolvo) Apply(car, kVolvo);
}

// The stored text must match exactly, capital included: "easy" is unknown and lands in the last
// branch, which gives the Easy values just as a missing key does. "Hard" writes nothing, so the
// car keeps its own top speed and curve.
void QelAIDifficulty::ApplyOption(VehicleController& car) {
    const std::string key(game::keys::kAiDifficulty);
    if (!eng::PlayerPrefs::HasKey(key)) {
        eng::Log::Info("NO KEY EXISTS FOR AI VEHICLE DIFFICULTY LEVEL SO SETTING TO BEGINNER!!");
        SetEngine(car, kEasyTopSpeed, kEasyCurve);
        return;
    }
    const std::string level = eng::PlayerPrefs::GetString(key);
    eng::Log::Info("PLAYERPREFS DIFFICULTY IS: " + level);
    if (level == "Easy") {
        eng::Log::Info("AI VEHICLE SET TO EASY!!");
        SetEngine(car, kEasyTopSpeed, kEasyCurve);
    } else if (level == "Medium") {
        eng::Log::Info("AI VEHICLE SET TO MEDIUM!!");
        SetEngine(car, kMediumTopSpeed, kMediumCurve);
    } else if (level == "Hard") {
        eng::Log::Info("AI VEHICLE SET TO HARD!!");
    } else {
        eng::Log::Info("AI VEHICLE DIFFICULTY NOT SET SO SETTING TO EASY!");
        SetEngine(car, kEasyTopSpeed, kEasyCurve);
    }
}

void QelAIDifficulty::ApplyChampionshipLevel(VehicleController& car,
                                             const Vrek::ChampionshipOpponents& level) {
    // With neither flag set the car keeps its own values; with both, Medium wins because it is
    // written second.
    if (level.opponentsEasy) {
        eng::Log::Info("Championship AI Set to EASY");
        SetEngine(car, kEasyTopSpeed, kEasyCurve);
    }
    if (level.opponentsMedium) {
        eng::Log::Info("Championship AI Set to MEDIUM");
        SetEngine(car, kMediumTopSpeed, kMediumCurve);
    }
}

void QelAIDifficulty::ApplyRunoffEngine(VehicleController& car) {
    car.maxSpeedForward = kRunoffTopSpeed;
    car.maxDriveForce = kRunoffDriveForce;
    car.forceCurveShape = kRunoffCurve;
}

// A speed of exactly 15 still counts as slow. At 10 the grip is 2.0 with the block on, otherwise
// 1.1 in a race and 1.3 in a derby; at 20 the block no longer matters and the grip is 1.5 or 1.3.
float QelAIDifficulty::GripFor(float speed, bool gridBlock) const {
    if (isDemoDerby) return speed <= kSlowSpeed && gridBlock ? kBlockGrip : kDerbyGrip;
    if (speed > kSlowSpeed) return kFastGrip;
    return gridBlock ? kBlockGrip : kSlowGrip;
}

void QelAIDifficulty::Update() {
    VehicleController* car = m_target.Get();
    if (car == nullptr) return;
    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    // A car in a showroom keeps its own grip.
    if (race == nullptr) return;
    car->tireFriction = GripFor(car->m_speed, race->blockOnStart);
}

}  // namespace Dravo
