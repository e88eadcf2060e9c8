#include "content/scenes/damage_showcase.h"

#include <algorithm>
#include <string>

#include "content/race/team_assets.h"
#include "content/race/track_scenes.h"
#include "content/tracks/oval_track_data.h"
#include "engine/assets/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "game/championships/teams_drivers.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/race/statistics.h"
#include "game/vehicles/ai/opponent_control.h"
#include "game/vehicles/camera/camera_manager.h"
#include "game/vehicles/camera/player_camera.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "game/vehicles/effects/exhaust_backfire.h"
#include "game/vehicles/effects/vehicle_collision_particles.h"
#include "game/vehicles/effects/wall_particles.h"

namespace content {

namespace {

using eng::Vec3;

constexpr const char* kTrackFile = "tracks/oval.json";
// Engine damage by grid order: all smoke (from 5), light below 10, dark from 10; an AI car burns
// above 19 and the followed one (the last, tagged as the player's) above 15.
constexpr int kEngineDamage[] = {6, 9, 12, 18, 14, 24, 11, 17};
// These lose their left front wheel; the last is the one the camera follows.
constexpr size_t kWheelLost[] = {2, 7};
// A hit inward this fast dents without bending a wheel; across the car this fast takes a front
// wheel off.
constexpr float kDentSpeed = 16;
constexpr float kWheelOffSpeed = 40;
constexpr float kWallReach = 25;  // m from the car to look for a wall
// Where the camera rides, in the followed car's frame, and the point of the car it looks at.
constexpr Vec3 kViewFrom{-4.5f, 2.4f, 4.5f};
constexpr Vec3 kViewAt{0, 0.5f, 0.2f};

RegisteredTeams ByCode() {
    RegisteredTeams teams;
    teams.superstock = eng::Assets::LoadAll<Vrek::TeamsDrivers>(kSuperstockTeamsFolder);
    const auto code = [](const auto& team) {
        const auto& racers = team->teamschampionshipRacers;
        const eng::Entity* car = racers.empty() ? nullptr : racers.front().vehicle.Get();
        const auto* stats = car != nullptr ? car->GetComponent<Vrek::Statistics>() : nullptr;
        return stats != nullptr ? stats->racerDetails.trackCode : std::string();
    };
    std::ranges::sort(teams.superstock, {}, code);
    return teams;
}

void BuildDamageShowcase(eng::Scene&) {
    const auto track = LoadOvalTrackData(kTrackFile);
    const RegisteredTeams teams = ByCode();
    if (!track || teams.superstock.size() < 2) {
        eng::Log::Error("The damage showcase needs the oval and two superstock teams");
        return;
    }
    BuildTrackScene(*track, TimeOfDay::Day, teams);
    eng::Entity* manager = eng::Entity::Find("RaceManager");
    auto* race = manager != nullptr ? manager->GetComponent<Vrek::RaceManager>() : nullptr;
    if (race == nullptr || !race->playerCar) return;
    // Every seat drives itself, the scene's own race starts at once and never stops.
    race->loadRacePreferences = false;
    race->showStartingGrid = false;
    race->totalLaps = 99;
    race->dontUseRedLights = 1;
    race->playerCar = eng::Assets::LoadTemplate("AIVehicles/" + race->playerCar->Name());
    eng::Entity::Create("DamageShowcase").AddComponent<DamageShowcaseDirector>();
}

// Hits of `speed` into the body from its four sides and the front corners.
void Dent(Dravo::VehicleDamage& damage) {
    const auto* box = damage.GetEntity().GetComponentInChildren<eng::BoxCollider>();
    if (box == nullptr) return;
    const Vec3 c = box->Centre();
    const Vec3 half = box->Size() * 0.5f;
    const struct {
        Vec3 at, push;
    } hits[] = {
        {{-half.x, 0.2f, half.z * 0.3f}, {1, 0, 0}},
        {{half.x, 0.1f, -half.z * 0.4f}, {-1, 0, 0}},
        {{0.2f, 0.15f, half.z}, {0, 0, -1}},
    };
    for (const auto& hit : hits)
        damage.OnImpact({c + hit.at, hit.push * kDentSpeed, {}});
}

// A hit from the left just inside the wheel: the hit bends the wheel in towards it first, and it
// is then close enough to come off.
void TakeFrontWheel(Dravo::VehicleDamage& damage) {
    const eng::Transform* wheel = damage.GetTransform().Find("WheelLF");
    if (wheel == nullptr) return;
    damage.OnImpact({wheel->LocalPosition() + Vec3{0.2f, 0, 0}, {kWheelOffSpeed, 0, 0}, {}});
}

eng::Camera* PlayerCameraOf() {
    const Vrek::CameraManager* cameras = Vrek::CameraManager::instance.Get();
    return cameras != nullptr ? cameras->playerCamera.Get() : nullptr;
}

}  // namespace

void RegisterDamageShowcaseScene() {
    eng::SceneManager::Register(std::string(kDamageShowcaseScene), -1, BuildDamageShowcase);
}

void DamageShowcaseDirector::Update() {
    Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    if (race == nullptr || race->allDrivers.empty()) return;
    // The cars drive themselves; the last one (the player's seat) is the one the camera follows.
    if (eng::Entity* followed = race->allDrivers.back().Get();
        followed != nullptr && !followed->CompareTag(Vrek::kPlayerTag))
        followed->SetTag(Vrek::kPlayerTag);
    if (!race->raceStarted) return;
    Runtime& r = runtime_;
    r.sinceStart += eng::Time::DeltaTime();
    if (!r.damaged) {
        if (r.sinceStart < damageAfter) return;
        DamageTheField();
        r.damaged = true;
        r.nextBackfire = r.sinceStart;
        r.nextWallHit = r.sinceStart;
        // The director takes the camera, and the followed car has no mirror of its own to show.
        if (eng::Camera* camera = PlayerCameraOf()) {
            if (auto* chase = camera->GetComponent<Vrek::PlayerCamera>()) chase->SetEnabled(false);
        }
        if (eng::Entity* hud = eng::Entity::Find("RaceHUD")) {
            if (eng::Transform* mirror = hud->GetTransform().Find("RacePanel/RearViewMirror"))
                mirror->GetEntity().SetActive(false);
        }
    }
    if (r.sinceStart >= r.nextBackfire) {
        Backfire();
        r.nextBackfire += backfireEvery;
    }
    if (r.sinceStart >= r.nextWallHit) {
        WallHit();
        r.nextWallHit += wallHitEvery;
    }
}

void DamageShowcaseDirector::LateUpdate() {
    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    if (!runtime_.damaged || race == nullptr) return;
    const eng::Entity* car = race->allDrivers.back().Get();
    eng::Camera* camera = PlayerCameraOf();
    if (car == nullptr || camera == nullptr) return;
    const eng::Transform& t = car->GetTransform();
    camera->GetTransform().SetPosition(t.TransformPoint(kViewFrom));
    camera->GetTransform().LookAt(t.TransformPoint(kViewAt));
}

void DamageShowcaseDirector::DamageTheField() {
    const auto& cars = Vrek::RaceManager::instance->allDrivers;
    for (size_t i = 0; i < cars.size(); ++i) {
        eng::Entity* car = cars[i].Get();
        if (car == nullptr) continue;
        if (auto* ai = car->GetComponent<Vrek::OpponentControl>())
            ai->engineDamage = kEngineDamage[i % std::size(kEngineDamage)];
        auto* damage = car->GetComponent<Dravo::VehicleDamage>();
        if (damage == nullptr) continue;
        Dent(*damage);
        if (std::ranges::find(kWheelLost, i) != std::end(kWheelLost)) TakeFrontWheel(*damage);
    }
}

void DamageShowcaseDirector::Backfire() {
    const auto& cars = Vrek::RaceManager::instance->allDrivers;
    const eng::Entity* car = cars[static_cast<size_t>(runtime_.backfires++) % cars.size()].Get();
    auto* backfire = car != nullptr ? car->GetComponent<Vrek::ExhaustBackfire>() : nullptr;
    if (backfire != nullptr) backfire->PlayExhaustBackfire();
}

// Dust off the wall beside the followed car, as a hard hit there would throw it up.
void DamageShowcaseDirector::WallHit() {
    const eng::Entity* car = Vrek::RaceManager::instance->allDrivers.back().Get();
    auto* wall = eng::Entity::FindObjectOfType<OmbrelGames::WallParticles>();
    if (car == nullptr || wall == nullptr) return;
    const eng::Transform& t = car->GetTransform();
    for (const Vec3 side : {t.Right(), -t.Right()}) {
        eng::RaycastHit hit;
        if (!eng::Physics::Raycast(t.Position() + Vec3::Up() * 0.5f, side, hit, kWallReach) ||
            hit.collider == nullptr ||
            !hit.collider->CompareTag(Vrek::VehicleCollisionParticles::kWallTag))
            continue;
        wall->GetTransform().SetPosition(hit.point);
        wall->Play();
        const float duration =
            wall->wallsmoke_particleEmitter ? wall->wallsmoke_particleEmitter->Duration() : 1;
        Invoke("StopParticles", duration, [handle = eng::Handle<OmbrelGames::WallParticles>(wall)] {
            if (OmbrelGames::WallParticles* w = handle.Get()) w->Stop();
        });
        return;
    }
}

}  // namespace content
