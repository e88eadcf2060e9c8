/*
 * Decides whom an AI car attacks, how aggressive it is, and how it reacts to hits.
 * SetUpAttackCandidates fills the lists that GetClosestEnemy scans, and ApplyAggressionRules turns
 * race type and team rank into agroMeter, which impacts then raise. Overtaking, stalling, nitro,
 * the start block and the aggression hold each pair a flag with a timer: an event sets the flag,
 * and RunTimers, given the elapsed seconds, clears it. Overtaking and stalling also share aiState,
 * so the order in which they are set matters.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/championships/qel_championship_manager.h"
#include "game/race/race_manager.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/ai/teams_ai.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

namespace {

// The attack search takes the other team's leader when it is this close (squared metres).
constexpr float kLeaderReachSquared = 500;
constexpr int kFullTeam = 4;
// Impulses are divided by this before they meet the thresholds below: 3000 on an axis becomes 30
// and counts as a bump.
constexpr float kImpactScale = 100;
constexpr float kBumpImpact = 30;
constexpr float kHeavySideImpact = 180;
constexpr float kHeavyVerticalImpact = 80;
constexpr float kOvertakeBehindDegrees = 90;
constexpr float kOvertakeBehindDistance = 5;
constexpr float kOvertakeLostDistance = 20;
constexpr float kNitroDriveShare = 1.25f;
constexpr float kBlockNumberLimit = 5;

// Levels the aggression routine sets for each rule rank.
int AgroLevelFor(int rank) {
    // The argument is a rule number and not an ascending scale: 1 gives calm (0), 2 the highest
    // level (10), and 3 the middle one (5).
    if (rank <= 1) return 0;
    if (rank == 2) return 10;
    return 5;
}

}  // namespace

void OpponentControl::SetUpAttackCandidates() {
    possibleTargets.clear();
    targetStatistics.clear();
    // A team-mate of the player does not start out attacking the player.
    if (eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag)) {
        const Statistics* rival = player->GetComponent<Statistics>();
        if (rival == nullptr || rival->racerDetails.trackCode != teamCode)
            targetAttack = &player->GetTransform();
    }
    const RaceManager* race = RaceManager::instance.Get();
    if (race == nullptr) return;
    const auto add = [this](Statistics& rival) {
        const eng::Handle<eng::Transform> candidate(&rival.GetTransform());
        // A championship leader is also found among all racers; skipping the repeat keeps one
        // entry per car, at the same index in both lists.
        if (std::find(possibleTargets.begin(), possibleTargets.end(), candidate) !=
            possibleTargets.end())
            return;
        possibleTargets.push_back(candidate);
        targetStatistics.emplace_back(&rival);
    };
    // In a single-driver championship the leaders of its standings come first; the lists stay
    // parallel, and the car never hunts itself.
    if (QelChampionshipManager::Current() != nullptr) {
        for (const auto& leader : race->qeltop6Racers) {
            Statistics* rival = leader ? leader->GetComponent<Statistics>() : nullptr;
            // Teams are not compared here, unlike in the loop below, so a team-mate among the
            // leaders becomes a candidate.
            if (rival != nullptr && &rival->GetEntity() != &GetEntity()) add(*rival);
        }
    }
    for (const auto& racer : race->allRacers) {
        if (racer && racer->racerDetails.trackCode != teamCode) add(*racer);
    }
}

void OpponentControl::GetClosestEnemy() {
    searchingForTarget = true;
    searchTimer_ = 0;
    const eng::Vec3 here = GetTransform().Position();
    float closest = eng::Mathf::Infinity;
    eng::Transform* chosen = nullptr;
    for (size_t i = 0; i < possibleTargets.size() && i < targetStatistics.size(); ++i) {
        eng::Transform* candidate = possibleTargets[i].Get();
        const Statistics* rival = targetStatistics[i].Get();
        // Finished cars drive on and stay fair game; knocked-out ones are out of the race.
        if (candidate == nullptr || rival == nullptr || rival->knockedOut) continue;
        const float d2 = (candidate->Position() - here).SqrMagnitude();
        // A qualifying leader ends the scan even when another car is nearer. The limit of 500 is
        // about 22 m: a leader at 20 m (400) wins over an ordinary rival at 5 m (25).
        if (d2 < kLeaderReachSquared && rival->teamRank == 1 && !rival->onGrass &&
            rival->lap >= 2) {
            chosen = candidate;
            leadingCarAttack = true;
            break;
        }
        // Strictly nearer, so of two equally distant cars the earlier in the list is kept. Cars on
        // the grass are passed over.
        if (d2 < closest && !rival->onGrass) {
            closest = d2;
            chosen = candidate;
        }
        leadingCarAttack = false;
    }
    // With no eligible candidate the previous target is kept, unless it has been knocked out.
    if (chosen != nullptr) {
        targetAttack = chosen;
    } else if (TargetOutOfTheRace()) {
        // Chasing a car that has left the race would steer at the infield or crawl behind it.
        targetAttack = nullptr;
        leadingCarAttack = false;
    }
}

bool OpponentControl::TargetOutOfTheRace() const {
    const eng::Transform* enemy = targetAttack.Get();
    const Statistics* rival =
        enemy != nullptr ? enemy->GetEntity().GetComponent<Statistics>() : nullptr;
    // An empty target, or one without statistics, counts as still in the race.
    return rival != nullptr && rival->knockedOut;
}

void OpponentControl::ApplyAggressionRules() {
    const RaceManager* race = RaceManager::instance.Get();
    // While a level is being held the rules are not evaluated, so a change of rank takes effect
    // after the hold.
    if (race == nullptr || settingAgroLevel) return;
    if (race->_raceType != RaceType::Runoff || FinishedRace()) {
        RunoffModeSetAgro(1);
        return;
    }
    const TeamsAI* team = thisTeamsAI.Get();
    // Without team ranking the car counts as one of a full team.
    const int mates = team != nullptr ? team->currentRacersInTeam : kFullTeam;
    const int teamRank = stats->teamRank;
    // Teams of fewer than three use two levels: the leader stays calm and the others attack.
    // During the start block the others get no new level.
    if (mates < 3 || blockOnStart) {
        if (teamRank < 2) {
            RunoffModeSetAgro(1);
        } else if (!blockOnStart) {
            RunoffModeSetAgro(2);
        }
        return;
    }
    const bool lastLaps = race->threeLapsLeft;
    // Ranks 3 and below attack at level 10 throughout. Rank 2 gets 5 before the last laps and 10
    // in them if secondWillDropOff is set; otherwise no branch matches and agroMeter stays as it
    // is.
    if (teamRank > 2) {
        RunoffModeSetAgro(2);
    } else if (teamRank < 2 && !lastLaps) {
        RunoffModeSetAgro(1);
    } else if (teamRank == 2 && !lastLaps) {
        RunoffModeSetAgro(3);
    } else if (teamRank == 1 && lastLaps) {
        RunoffModeSetAgro(1);
    } else if (teamRank == 2 && lastLaps && secondWillDropOff) {
        RunoffModeSetAgro(2);
    }
}

void OpponentControl::RunoffModeSetAgro(int rank) {
    if (settingAgroLevel) return;
    settingAgroLevel = true;
    agroRank_ = rank;
    agroTimer_ = 0;
    // A finished car calms down for a second before the rule's level applies.
    agroWaitFirst_ = FinishedRace();
    if (agroWaitFirst_) {
        agroMeter = 0;
    } else {
        // This assignment replaces the meter, dropping whatever impacts had added to it.
        agroMeter = AgroLevelFor(rank);
    }
}

void OpponentControl::RunAgroHold(float dt) {
    if (!settingAgroLevel) return;
    agroTimer_ += dt;
    if (agroTimer_ < kAgroHoldSeconds) return;
    agroTimer_ = 0;
    // A finished car goes through two holds: the first at 0, then a second at the rule's level
    // before the rules may run again.
    if (agroWaitFirst_) {
        agroWaitFirst_ = false;
        agroMeter = AgroLevelFor(agroRank_);
        return;
    }
    settingAgroLevel = false;
}

void OpponentControl::OnCollisionEnter(const eng::Collision& collision) {
    // The root is taken so that a hit on a child part leads to the car that carries the
    // statistics.
    eng::Transform* other =
        collision.entity != nullptr ? &collision.entity->GetTransform().Root() : nullptr;
    TakeImpact(collision.impulse, other);
}

void OpponentControl::TakeImpact(eng::Vec3 impulse, eng::Transform* other) {
    impactforcex = std::abs(impulse.x) / kImpactScale;
    impactforcey = std::abs(impulse.y) / kImpactScale;
    impactforcez = std::abs(impulse.z) / kImpactScale;
    if (impactforcex >= kBumpImpact || impactforcey >= kBumpImpact || impactforcez >= kBumpImpact) {
        ++agroMeter;
        ++engineDamage;
    }
    // Each heavy limit lies above the bump limit, so a heavy hit counts twice: a sideways impulse
    // of 18000 gives 180, adding 2 to both agroMeter and engineDamage and stalling the car.
    if (impactforcex >= kHeavySideImpact || impactforcez >= kHeavySideImpact ||
        impactforcey >= kHeavyVerticalImpact) {
        ++agroMeter;
        ++engineDamage;
        carStalled();
    }
    if (other == nullptr || other->GetEntity().GetComponent<Statistics>() == nullptr) return;
    const eng::Vec3 towards = other->Position() - GetTransform().Position();
    // Two cars at the same position have no direction between them, so that case counts as ahead
    // without measuring an angle.
    const bool ahead = towards == eng::Vec3::Zero() ||
                       eng::Vec3::Angle(GetTransform().Forward(), towards) < kOvertakeBehindDegrees;
    if (!ahead) return;
    overtakeTarget = other;
    // A heavy hit has already set aiState to the stall above, so it records the target but starts
    // no overtaking.
    if (aiState == AiState::FollowingPath) AttemptOvertake();
}

void OpponentControl::AttemptOvertake() {
    aiState = AiState::Overtaking;
    overtakeNow = true;
    overtakeCounter = 0;
}

void OpponentControl::EndOvertake() {
    overtakeNow = false;
    aiState = AiState::FollowingPath;
    overtakeCounter = 0;
}

void OpponentControl::RunOvertake(float dt) {
    if (!overtakeNow) return;
    overtakeCounter += dt;
    const eng::Transform* passed = overtakeTarget.Get();
    bool over = overtakeCounter > maxOvertakeTime || passed == nullptr;
    if (!over) {
        const eng::Vec3 towards = passed->Position() - GetTransform().Position();
        const float distance = towards.Magnitude();
        const bool behind =
            eng::Vec3::Angle(GetTransform().Forward(), towards) > kOvertakeBehindDegrees;
        // Passing needs a clear gap: a car 3 m behind keeps the attempt going, one 6 m behind ends
        // it. Beyond 20 m it ends in any direction.
        over = (behind && distance > kOvertakeBehindDistance) || distance > kOvertakeLostDistance;
    }
    if (over) EndOvertake();
}

void OpponentControl::carStalled() {
    aiState = AiState::Carstalled;
    // A hit during a stall shares its running timer: the stall still ends 2 s after the first.
    if (!stalledNow) stalledTimer = 0;
    stalledNow = true;
}

void OpponentControl::EndCarStalled() {
    stalledNow = false;
    aiState = AiState::FollowingPath;
    stalledTimer = 0;
}

void OpponentControl::RunStall(float dt) {
    if (!stalledNow) return;
    stalledTimer += dt;
    if (stalledTimer > kStallSeconds) EndCarStalled();
}

void OpponentControl::UseNitro(float seconds) {
    const Statistics* own = stats.Get();
    Dravo::VehicleController* car = dravo_controller.Get();
    if (!IsEnabled() || car == nullptr || (own != nullptr && own->knockedOut) || usingNitro) return;
    nitroTimer_ = seconds;
    // With a car in front the timer runs without a boost; usingNitro stays false, so its expiry
    // restores nothing.
    if (somethingFront) return;
    usingNitro = true;
    // The unboosted force is saved for RunTimers to restore: 1000 becomes 1250, then 1000 again.
    // The usingNitro check above keeps a second call from saving 1250 as the normal force.
    nitroForce_ = car->maxDriveForce;
    car->maxDriveForce = nitroForce_ * kNitroDriveShare;
}

void OpponentControl::GridBlockTimer() {
    blockOnStart = true;
    blockOnStartTimer = 0;
}

bool OpponentControl::BlocksTheStart() const {
    // Missing statistics mean no blocking. A rank of 0 passes as well as 1.
    return blockOnStart && stats && stats->teamRank <= 1 && randomBlockNumber <= kBlockNumberLimit;
}

void OpponentControl::RunTimers(float dt) {
    RunReverse(dt);
    RunOvertake(dt);
    RunStall(dt);
    RunAgroHold(dt);
    if (searchingForTarget) {
        searchTimer_ += dt;
        if (searchTimer_ >= kSearchSeconds) searchingForTarget = false;
    }
    if (blockOnStart) {
        blockOnStartTimer += dt;
        if (blockOnStartTimer > randomBlockTime) blockOnStart = false;
    }
    if (nitroTimer_ > 0) {
        nitroTimer_ -= dt;
        // The enclosing test admits a positive timer, so this runs once, on the step that reaches
        // zero. The flag is cleared even if the vehicle controller has gone.
        if (nitroTimer_ <= 0 && usingNitro) {
            usingNitro = false;
            if (Dravo::VehicleController* car = dravo_controller.Get())
                car->maxDriveForce = nitroForce_;
        }
    }
}

}  // namespace Vrek
