/*
 * Handles what interrupts or ends a car's race: red-light stoppages, knock-outs, tows to the
 * infield, the elimination timer and ghost cars. A stoppage is a chain of routines that share
 * timers and flags in the manager, and its green phase is kept separately so a new stoppage can
 * cut it short. A knock-out marks the car, takes it out of collisions and control and, in a lap
 * knock-out, has it towed after a delay. The elimination timer picks the last ranked car that is
 * still racing and sends it down the same knock-out path.
 */
#include <fmt/core.h>

#include "engine/core/entity.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/replay_control.h"
#include "game/race/ghost_vehicle.h"
#include "game/race/race_manager.h"
#include "game/race/race_ui.h"
#include "game/race/rank_manager.h"
#include "game/race/start_light_control.h"
#include "game/race/statistics.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Vrek {

namespace {

constexpr float kTowLift = 0.1f;
// Each round of reused infield points drops the car this much higher, clear of the cars towed
// there before.
constexpr float kReuseLift = 2.0f;
constexpr float kRedLightsDelay = 1.5f;
constexpr float kRedSeconds = 10;
// Measured on the same timer as kRedSeconds, so the lamps are dark from second 10 to second 13,
// not for 13 seconds.
constexpr float kDarkUntil = 13;
constexpr float kGreenFlagSeconds = 3;
constexpr float kKnockoutTowDelay = 2.5f;
constexpr float kKnockoutMessageSeconds = 2;
constexpr const char* kIgnoreCollisionLayer = "IgnoreCollision";
constexpr const char* kGhostName = "Ghost";
constexpr const char* kUntagged = "Untagged";
constexpr const char* kDefaultGhostShader = "Transparent/Diffuse";

// Takes the lamp action as a member pointer and does nothing on a track without start lights.
void Lamps(void (StartLightControl::*set)()) {
    if (StartLightControl* lights = StartLightControl::instance.Get()) (lights->*set)();
}

void RefreshRanks() {
    if (RankManager* ranks = RankManager::instance.Get()) ranks->RefreshRacerCount();
}

struct KnockoutTexts {
    const char* title;
    const char* reason;
    // Starts with a space because it is appended directly to the racer's name.
    const char* message;
};

KnockoutTexts KnockoutTextsFor(RaceType type) {
    switch (type) {
        case RaceType::Elimination:
            return {"ELIMINATED", "You were eliminated from the race.", " eliminated."};
        case RaceType::LapKnockout:
            return {"KNOCKED OUT", "You were knocked out of the race.", " knocked out."};
        default:
            return {"TIMED OUT", "You ran out of time.", " timed out."};
    }
}

// Upright, facing where the car points on the ground; a car standing on its nose or tail faces
// the way its roof or belly points.
eng::Quat UprightHeading(const eng::Transform& car) {
    eng::Vec3 heading = car.Forward();
    heading.y = 0;
    constexpr float kFlat = 1e-4f;
    // The threshold applies to the squared length, so a ground heading shorter than 0.01 counts as
    // vertical.
    if (heading.SqrMagnitude() < kFlat) {
        // With the nose up, the roof points backwards, so its direction is negated; with the nose
        // down, the roof already points the way the car was heading.
        heading = car.Up() * (car.Forward().y > 0 ? -1.0f : 1.0f);
        heading.y = 0;
    }
    // Keeps a zero vector out of Normalized.
    if (heading.SqrMagnitude() < kFlat) heading = eng::Vec3::Forward();
    return eng::Quat::LookRotation(heading.Normalized());
}

// Without this the car would carry its speed and spin to the place it is towed to.
void StopCar(const eng::Transform& car) {
    if (eng::Rigidbody* body = car.GetEntity().GetComponent<eng::Rigidbody>()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

// Marks the car as being towed; false while a tow of it is under way.
bool TakeTow(const eng::Transform& car) {
    Statistics* stats = car.GetEntity().GetComponent<Statistics>();
    // A car without Statistics has nowhere to keep the mark, so its tow is always granted.
    if (stats == nullptr) return true;
    if (stats->towed) return false;
    stats->towed = true;
    return true;
}

// The tow is done: the car may be towed again at a later stoppage.
void EndTow(const eng::Transform& car) {
    if (Statistics* stats = car.GetEntity().GetComponent<Statistics>()) stats->towed = false;
}

void MakeGhostLook(eng::Material& material, const std::string& shader, float alpha) {
    material.SetShader(shader.empty() ? kDefaultGhostShader : shader);
    eng::Color colour = material.GetColor();
    colour.a = alpha;
    material.SetColor(colour);
}

}  // namespace

void RaceManager::RedLightsStart() {
    // Repeated calls are ignored while a stoppage is pending or already red.
    if (StoppagePending() || _raceState == RaceState::RedLights) return;
    // A new stoppage takes the flags over from the green flag of the last one.
    if (greenFlag_.IsValid()) StopRoutine(greenFlag_);
    greenLightsUI = false;
    // A green phase that is stopped midway never reaches its own reset, so the next one would
    // start with time already used up.
    greenLightTimer = 0;
    redLightsUI = true;
    stoppage_ = StartRoutine(Stoppage());
}

// Runs the delay and the red phase in turn, then starts the green phase as its own routine. This
// routine then ends, and greenFlag_ is the handle by which RedLightsStart can stop the green flag.
eng::Routine RaceManager::Stoppage() {
    co_await RedLightsDelay();
    co_await RedLightsPhase();
    greenFlag_ = StartRoutine(GreenLightsPhase());
}

// The yellow time between the call and the red state is not separate in the UI: redLightsUI is
// already on. The timer is zeroed at the end so the next stoppage gets its full delay.
eng::Routine RaceManager::RedLightsDelay() {
    redLightsDelay = true;
    while (redLightDelayTimer <= kRedLightsDelay) {
        co_await eng::NextFrame{};
        redLightDelayTimer += eng::Time::DeltaTime();
    }
    redLightsDelay = false;
    redLightDelayTimer = 0;
}

// Lamps are red up to second 10 of redLightTimer, then dark with revving allowed until 13. The
// timer is not reset here; GreenLightsPhase does that before the next stoppage can use it.
eng::Routine RaceManager::RedLightsPhase() {
    SwitchStoppageState(RaceState::RedLights);
    HoldPlayer(true);
    Lamps(&StartLightControl::StartLightsRed);
    // Set even when SwitchStoppageState leaves the state alone, so CountdownAfterPause can tell
    // that the race must resume under red lights.
    redLights = true;
    redLightsUI = true;
    for (;;) {
        co_await eng::NextFrame{};
        redLightTimer += eng::Time::DeltaTime();
        if (redLightTimer > kDarkUntil) break;
        if (redLightTimer > kRedSeconds) {
            canRev = true;
            redLightsUI = false;
            Lamps(&StartLightControl::StartLightsOff);
        }
    }
    canRev = false;
    redLights = false;
    redLightsUI = false;
}

eng::Routine RaceManager::GreenLightsPhase() {
    redLightTimer = 0;
    Lamps(&StartLightControl::StartLightsGreen);
    SwitchStoppageState(RaceState::Racing);
    greenLightsUI = true;
    HoldPlayer(false);
    while (greenLightTimer <= kGreenFlagSeconds) {
        co_await eng::NextFrame{};
        greenLightTimer += eng::Time::DeltaTime();
    }
    greenLightTimer = 0;
    greenLightsUI = false;
}

// Switches only between racing and red lights. Any other state, such as a pause or a finished
// race, stays as it is when the stoppage routine moves on.
void RaceManager::SwitchStoppageState(RaceState state) {
    if (raceCompleted) return;
    if (_raceState == RaceState::Racing || _raceState == RaceState::RedLights)
        SwitchRaceState(state);
}

// The red phase calls this with true and the green phase with false, so the two adjustments come
// in pairs.
void RaceManager::HoldPlayer(bool hold) const {
    const eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    PlayerInputControl* input =
        player != nullptr ? player->GetComponent<PlayerInputControl>() : nullptr;
    if (input == nullptr) return;
    if (hold) {
        input->AdjustForReds();
    } else {
        input->AdjustBackAfterReds();
    }
}

// Marks the car first, so the code that follows already sees it as out. A knocked-out player in a
// lap knock-out stays in the KnockedOut state with raceCompleted set; in other race types the
// state goes on to Complete.
void RaceManager::KnockoutRacer(Statistics& racer) {
    racer.finishedRace = true;
    racer.knockedOut = true;
    const KnockoutTexts texts = KnockoutTextsFor(_raceType);
    RaceUI* ui = RaceUI::instance.Get();
    if (racer.CompareTag(kPlayerTag)) {
        if (auto* replay = GetComponent<ReplayRecorderControl>()) replay->StopRecording();
        SwitchRaceState(RaceState::KnockedOut);
        if (ui != nullptr) ui->SetFailRace(texts.title, texts.reason);
        if (_raceType == RaceType::LapKnockout) {
            raceCompleted = true;
        } else {
            SwitchRaceState(RaceState::Complete);
        }
    }
    if (showRaceInfoMessages && ui != nullptr) {
        ui->ShowRaceInfo(racer.racerDetails.racerName + texts.message, kKnockoutMessageSeconds,
                         eng::Color::White());
    }
    eng::Entity& car = racer.GetEntity();
    ChangeLayer(car.GetTransform(), kIgnoreCollisionLayer);
    if (PlayerInputControl* input = car.GetComponent<PlayerInputControl>())
        input->SetEnabled(false);
    if (racer.CompareTag(kPlayerTag)) {
        if (auto* physics = car.GetComponent<Dravo::VehicleController>())
            physics->SetEnabled(false);
    }
    // The entries in racerList can be separate records from the car on the track, and
    // UpdateChampionshipPositions reads knockedOut from them to award 0 points. The name links the
    // two.
    for (const auto& record : racerList) {
        if (record && record->racerDetails.racerName == racer.racerDetails.racerName)
            record->knockedOut = true;
    }
    if (_raceType == RaceType::LapKnockout) EndRaceSpawn(car.GetTransform());
    // Runs last so that the ranking is refreshed with the knock-out already recorded.
    RefreshRanks();
}

void RaceManager::RespawnRacer(eng::Transform& racer, const eng::Transform* node,
                               float /*ignoreCollisionTime*/) {
    // TakeTow comes second so that a call before the start does not leave the car marked as towed.
    // It refuses a car that is waiting for its tow after a knock-out.
    if (!raceStarted || !TakeTow(racer)) return;
    PlaceInfield(racer, node != nullptr ? node->Rotation() : UprightHeading(racer));
    EndTow(racer);
    RefreshRanks();
}

// The tow mark is taken here and held through the delay, so RespawnRacer cannot move the car in
// the meantime.
void RaceManager::EndRaceSpawn(eng::Transform& racer) {
    if (!raceStarted || !TakeTow(racer)) return;
    StartRoutine(TowAfterKnockout(&racer));
}

// Holds a handle instead of a reference because the car may be gone when the wait ends.
eng::Routine RaceManager::TowAfterKnockout(eng::Handle<eng::Transform> racer) {
    co_await eng::WaitForSeconds{kKnockoutTowDelay};
    if (eng::Transform* car = racer.Get()) {
        PlaceInfield(*car, UprightHeading(*car));
        EndTow(*car);
    }
}

void RaceManager::PlaceInfield(eng::Transform& racer, const eng::Quat& rotation) {
    // Done before the points are counted, so the car is stopped even on a track without infield
    // points.
    StopCar(racer);
    const int count = static_cast<int>(spawnpointsInfield.size());
    if (count == 0) {
        eng::Log::Warning("This track has no infield points; the car stays where it is");
        return;
    }
    const int round = infieldPointNumber / count;
    // True only for the first tow of a repeated round, so the warning appears once per round.
    if (round > 0 && infieldPointNumber % count == 0) {
        eng::Log::Warning(fmt::format(
            "All {} infield points are taken; tows start again from the first, {} m higher", count,
            kReuseLift * static_cast<float>(round)));
    }
    // With 5 points, tow number 7 is in round 1 and takes point 2, lifted by 0.1 + 2.0 = 2.1.
    const eng::Transform* point = spawnpointsInfield[infieldPointNumber % count].Get();
    // Advances before the null test, so an empty point is passed over by the next tow.
    ++infieldPointNumber;
    if (point == nullptr) return;
    const float lift = kTowLift + kReuseLift * static_cast<float>(round);
    racer.SetPositionAndRotation(point->Position() + eng::Vec3{0, lift, 0}, rotation);
}

void RaceManager::RunEliminationTimer() {
    if (!raceStarted || _raceState == RaceState::Complete) return;
    eliminationCounter -= eng::Time::DeltaTime();
    if (eliminationCounter <= 0) CalculateEliminationTime();
}

void RaceManager::CalculateEliminationTime() {
    // Restarted before the outcome is known, so the interval runs on even when nobody is
    // eliminated.
    eliminationCounter = eliminationTime;
    // The last car still racing is never knocked out by the timer.
    if (CarsStillRacing() > 1) {
        if (Statistics* last = GetLastPlace()) KnockoutRacer(*last);
    }
    AllOpponentsEliminated();
}

// Dead handles and knocked-out cars are removed first, so the remaining entry can be dereferenced.
// A lone AI car gets no finish here; only the player's win does.
void RaceManager::AllOpponentsEliminated() {
    std::erase_if(eliminationList,
                  [](const eng::Handle<Statistics>& car) { return !car || car->knockedOut; });
    if (eliminationList.size() != 1) return;
    Statistics& winner = *eliminationList.front();
    if (winner.CompareTag(kPlayerTag)) winner.FinishRace();
}

// Counts over the smaller of currentRacers and the array size to stay within bounds. Without a
// RankManager it returns 0, which stops CalculateEliminationTime from eliminating anyone.
int RaceManager::CarsStillRacing() const {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr) return 0;
    int racing = 0;
    const int count = std::min(ranks->currentRacers, static_cast<int>(ranks->racerRanks.size()));
    for (int k = 0; k < count; ++k) {
        const eng::Entity* car = ranks->racerRanks[k].racer.Get();
        const Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        if (stats != nullptr && !stats->knockedOut) ++racing;
    }
    return racing;
}

Statistics* RaceManager::GetLastPlace() const {
    const RankManager* ranks = RankManager::instance.Get();
    if (ranks == nullptr) return nullptr;
    // Knocked-out cars stay ranked (at 0 %) in most race types; the last place is the last car
    // still racing.
    const int count = std::min(ranks->currentRacers, static_cast<int>(ranks->racerRanks.size()));
    // Searches from the back, so the first car found that is not knocked out is the last one
    // racing.
    for (int k = count - 1; k >= 0; --k) {
        const eng::Entity* car = ranks->racerRanks[k].racer.Get();
        Statistics* stats = car != nullptr ? car->GetComponent<Statistics>() : nullptr;
        if (stats != nullptr && !stats->knockedOut) return stats;
    }
    return nullptr;
}

// Applies the layer to the descendants of root, not to root itself. An unknown layer name returns
// before the recursion, so it is logged once per outer call.
void RaceManager::ChangeLayer(eng::Transform& root, std::string_view layerName) {
    const int layer = eng::Layers::NameToLayer(layerName);
    if (layer < 0) {
        eng::Log::Error(fmt::format("There is no layer named '{}'", layerName));
        return;
    }
    for (eng::Transform* child : root.Children()) {
        child->GetEntity().SetLayer(layer);
        ChangeLayer(*child, layerName);
    }
}

void RaceManager::DisableRacerInput(const eng::Entity& racer) {
    if (AiDriverControl* driver = racer.GetComponent<AiDriverControl>()) driver->SetEnabled(false);
    // A car tagged as the player keeps its input component enabled; only its AI driver is switched
    // off.
    if (racer.CompareTag(kPlayerTag)) return;
    if (PlayerInputControl* input = racer.GetComponent<PlayerInputControl>())
        input->SetEnabled(false);
}

void RaceManager::CreateGhostVehicle(const eng::Entity& racer) {
    // The old ghost is destroyed first, so one ghost exists at a time.
    if (eng::Entity* old = activeGhostCar.Get()) eng::Destroy(*old);
    eng::Entity& ghost = eng::Instantiate(racer, eng::Vec3::Zero(), eng::Quat::Identity());
    ghost.SetName(kGhostName);
    // Has to come before DisableRacerInput. A copy of the player's car would still carry his tag
    // there and would go on reacting to his controls.
    ghost.SetTag(kUntagged);
    activeGhostCar = &ghost;
    ChangeLayer(ghost.GetTransform(), kIgnoreCollisionLayer);
    ChangeMaterial(ghost);
    DisableRacerInput(ghost);
    if (GhostVehicle* recorder = ghost.GetComponent<GhostVehicle>()) recorder->StartGhost();
}

void RaceManager::AddGhostRecorder() const {
    eng::Entity* player = eng::Entity::FindWithTag(kPlayerTag);
    // Does nothing if the player already has a recorder, so repeated calls do not add a second
    // one.
    if (player == nullptr || player->GetComponent<GhostVehicle>() != nullptr) return;
    player->AddComponent<GhostVehicle>().record = true;
}

void RaceManager::ChangeMaterial(eng::Entity& root) const {
    // Every edit goes to the renderer's own copies, so the car the ghost was made from keeps its
    // look.
    for (eng::MeshRenderer* renderer : root.GetComponentsInChildren<eng::MeshRenderer>(true)) {
        // Fills as many slots as the renderer has, so a mesh with 3 materials gets the ghost
        // material 3 times. A renderer that reports none still gets one.
        if (useGhostMaterial) {
            renderer->SetSharedMaterials(std::vector<eng::Handle<eng::Material>>(
                std::max(renderer->MaterialCount(), 1), ghostMaterial));
            continue;
        }
        for (eng::Material* material : renderer->GetMaterials())
            MakeGhostLook(*material, ghostShader, ghostAlpha);
    }
}

}  // namespace Vrek
