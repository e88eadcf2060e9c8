/*
 * Turns a bare, dressed car into one that sounds, dents, backfires, smokes and raises dust, and
 * can switch all that off and on again later. AddCarExtras registers the mixer, then passes the
 * car to one helper per concern; the helpers look up existing parts by path or type and hang new
 * child objects on the car. One AI flag decides between sound placed in the world and flat cockpit
 * sound, and whether the car takes the repair key and the player component. Each run adds a fresh
 * set of components, so it belongs once on a car, after its body and wheels exist.
 */
#include "content/cars/car_extras.h"

#include <string>

#include "content/audio/engine_clips.h"
#include "content/audio/sound_bank.h"
#include "content/cars/car_sheet.h"
#include "content/cars/car_templates.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/entity.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/particle_system.h"
#include "game/race/controls/player_control.h"
#include "game/vehicles/damage/vehicle_damage.h"
#include "game/vehicles/effects/exhaust_backfire.h"
#include "game/vehicles/effects/qel_engine_smoke_effects.h"
#include "game/vehicles/effects/qel_fire_effects.h"
#include "game/vehicles/effects/vehicle_collision_particles.h"
#include "game/vehicles/engine_audio/simulated_engine.h"
#include "game/vehicles/engine_audio/trosk_to_nolm.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace content {

namespace {

using eng::Vec3;

// The speed at which the vehicle audio's gearbox is at the top of its last gear.
constexpr float kAudioTopSpeed = 50;
// Radians per second to revolutions per minute.
constexpr float kRpmPerRadian = 9.5492966f;
// The player's engine is heard in the cockpit; an AI car's from where it is.
constexpr float kPlayerNoteVolume = 0.24f;
constexpr float kAiNoteVolume = 0.18f;
constexpr float kHeardFrom = 6;  // m, full level this close to an AI car
// A car against a wall or another car reports an impact at most this often (s): each one dents,
// and a long scrape denting twice a second shows as much as one denting five times.
constexpr float kImpactInterval = 0.5f;
// A dented panel crumples by this much (m) on the cars' 0.2 m mesh; the component's own 0.1 m
// tears a shell this fine into foil.
constexpr float kCrumple = 0.04f;

// The shell, cabin and wheels have to be in place by now: a missing panel is skipped without a
// message, and a wheel added later would not be among the damage nodes.
void AddDamage(eng::Entity& car, bool ai) {
    auto& damage = car.AddComponent<Dravo::VehicleDamage>();
    for (const char* part : {"Body/Shell", "Body/Cabin"}) {
        if (eng::Transform* found = car.GetTransform().Find(part))
            damage.meshes.emplace_back(found->GetEntity().GetComponent<eng::MeshFilter>());
    }
    for (Dravo::VehicleWheel* wheel : car.GetComponentsInChildren<Dravo::VehicleWheel>(true))
        damage.nodes.emplace_back(&wheel->GetTransform());
    damage.enableRepairKey = !ai;
    damage.maxVertexFracture = kCrumple;
    if (auto* controller = car.GetComponent<Dravo::VehicleController>())
        controller->impactInterval = kImpactInterval;
}

// Adds another source on each call, so one holder can carry several. With no clip name, or one
// that is not registered, the source is still returned, just without a clip.
eng::AudioSource& Source(eng::Entity& holder, bool ai, std::string_view clip = {}) {
    auto& source = holder.AddComponent<eng::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetSpatialBlend(ai ? 1.0f : 0.0f);
    source.SetMinDistance(kHeardFrom);
    if (!clip.empty() && eng::Assets::HasData(clip))
        source.SetClip(eng::Assets::Load<eng::AudioClip>(clip));
    return source;
}

// The vehicle audio's gearbox reaches its last gear's change-up point at kAudioTopSpeed.
float WheelsToEngine(const CarSheet& sheet, const Dravo::VehicleAudio::Engine& e) {
    // Speed over radius gives radians per second: 50 / 0.33 is about 151.5, which is about 1447
    // rpm. The radius must not be zero.
    const float topWheelRpm = kAudioTopSpeed / sheet.wheelRadius * kRpmPerRadian;
    const float span = e.gearUpRpm - e.gearDownRpm;
    // First gear climbs from idle to the change-up point, and each later gear climbs the up-down
    // span again. With idle 1000, up 6000, down 3000 and 5 gears this is 5000 + 3000 * 4 = 17000,
    // and 17000 / 1447 gives a ratio of about 11.7.
    const float revs = e.gearUpRpm - e.idleRpm + span * static_cast<float>(e.gears - 1);
    return revs / topWheelRpm;
}

void AddSounds(const CarSheet& sheet, eng::Entity& car, bool ai) {
    auto& simulated = car.AddComponent<Dravo::SimulatedEngine>();
    simulated.isAI = ai;
    auto& audio = car.AddComponent<Dravo::VehicleAudio>();
    eng::Entity& sounds = eng::Entity::Create("CarSounds", car.GetTransform());
    sounds.SetLayer(car.Layer());
    // The middle of the body's height: 0.25 + 1.0 / 2 = 0.75 m with the sheet's defaults.
    sounds.GetTransform().SetLocalPosition({0, sheet.groundClearance + sheet.bodyHeight / 2, 0});
    audio.engine.audioSource = &Source(sounds, ai);
    // Works from the rpm and gear values the component holds at this moment, so a change to them
    // must come before this line.
    audio.engine.wheelsToEngineRatio = WheelsToEngine(sheet, audio.engine);
    audio.turbo.audioSource = &Source(sounds, ai);
    if (eng::Assets::HasData(kTurboDumpClip))
        audio.turbo.turboDumpClip = eng::Assets::Load<eng::AudioClip>(kTurboDumpClip);
    audio.stalledAudioSource = &Source(sounds, ai, kEngineStallClip);
    auto& bridge = car.AddComponent<Dravo::TroskToNolm>();
    if (eng::Assets::HasData(kNoneClip))
        bridge.noneClip = eng::Assets::Load<eng::AudioClip>(kNoneClip);
    auto& note = car.AddComponent<eng::EngineSound>();
    note.layers = EngineNoteLayers();
    if (eng::Assets::HasData(kReverseWhineClip))
        note.reverseClip = eng::Assets::Load<eng::AudioClip>(kReverseWhineClip);
    note.outputGroup = GameMixerGroup("Engine");
    note.volume = ai ? kAiNoteVolume : kPlayerNoteVolume;
    note.spatialBlend = ai ? 1.0f : 0.0f;
    note.minDistance = kHeardFrom;
    simulated.nolm = &note;
}

// The flame stays short and sparse: 4 m/s for 0.12 s carries a particle 0.48 m, and 45 a second
// leave about 5 alive at once, under the cap of 12.
eng::ParticleSystem& Exhaust(eng::Entity& car, const char* name, Vec3 at) {
    eng::Entity& pipe = eng::Entity::Create(name, car.GetTransform());
    pipe.SetLayer(car.Layer());
    pipe.GetTransform().SetLocalPosition(at);
    pipe.GetTransform().SetLocalEulerAngles({0, 180, 0});  // blowing out backwards
    eng::ParticleSystem::Settings flame;
    flame.playOnAwake = false;
    flame.duration = 1;
    flame.startLifetime = 0.12f;
    flame.startSpeed = 4;
    flame.startSize = 0.32f;
    flame.endSize = 0.12f;
    flame.endAlpha = 0.3f;
    flame.startColor = {1, 0.62f, 0.18f, 0.95f};
    flame.rateOverTime = 45;
    flame.maxParticles = 12;
    return pipe.AddComponent<eng::ParticleSystem>(flame);
}

void AddExhausts(const CarSheet& sheet, eng::Entity& car) {
    auto& backfire = car.AddComponent<Vrek::ExhaustBackfire>();
    const float y = sheet.groundClearance + 0.1f;
    // Just behind the body box: a 4.5 m car ends at -2.25, so its pipes sit at -2.3.
    const float z = -sheet.length / 2 - 0.05f;
    const float x = sheet.width * 0.3f;
    backfire.exhaustBackfired_particleEmitter1 = &Exhaust(car, "ExhaustLeft", {-x, y, z});
    backfire.exhaustBackfired_particleEmitter2 = &Exhaust(car, "ExhaustRight", {x, y, z});
}

void AddEffects(eng::Entity& car) {
    eng::Entity& effects = eng::Entity::Create("Effects", car.GetTransform());
    effects.SetLayer(car.Layer());
    effects.AddComponent<Dravo::QelEngineSmokeEffects>();
    effects.AddComponent<Dravo::QelFireEffects>();
}

// Reaches every component of the type that the search finds, including those other code put on the
// car, and overwrites their state instead of restoring an earlier one.
template <class T>
void Switch(eng::Entity& car, bool enabled) {
    for (T* component : car.GetComponentsInChildren<T>(true))
        component->SetEnabled(enabled);
}

}  // namespace

void AddCarExtras(const CarSheet& sheet, eng::Entity& car, CarRole role) {
    // Must come first: the helpers below look up the synthesised clips and the "Engine" group, and
    // skip clips that are not registered yet.
    RegisterGameMixer();
    const bool ai = role == CarRole::AI;
    AddDamage(car, ai);
    AddSounds(sheet, car, ai);
    AddExhausts(sheet, car);
    AddEffects(car);
    car.AddComponent<Vrek::VehicleCollisionParticles>();
    // An online car is not an AI car, so it gets this too, as well as flat sound and the repair
    // key.
    if (!ai) car.AddComponent<Vrek::PlayerControl>();
}

// An extra of a new type needs its own line here, or it keeps running when the others stop.
// PlayerControl is not switched.
void SetCarExtrasEnabled(eng::Entity& car, bool enabled) {
    Switch<Dravo::VehicleDamage>(car, enabled);
    Switch<Dravo::SimulatedEngine>(car, enabled);
    Switch<Dravo::VehicleAudio>(car, enabled);
    Switch<Dravo::TroskToNolm>(car, enabled);
    Switch<eng::EngineSound>(car, enabled);
    Switch<eng::AudioSource>(car, enabled);
    Switch<Vrek::ExhaustBackfire>(car, enabled);
    Switch<eng::ParticleSystem>(car, enabled);
    Switch<Dravo::QelEngineSmokeEffects>(car, enabled);
    Switch<Dravo::QelFireEffects>(car, enabled);
    Switch<Vrek::VehicleCollisionParticles>(car, enabled);
}

}  // namespace content
