/*
 * Sounds the car's engine, its stall loop and its turbo dump, and keeps the engine rpm and gear
 * that go with them. Each Update takes at most one of three paths: the stall sound, the rpm
 * written by the SimulatedEngine component while the engines may rev, or an rpm and gear worked
 * out from the driven wheels. The last two go through SoundEngine, which sets pitch and volume,
 * and are followed by TurboDump. Gear and throttle are stored at the end, so the next frame can
 * tell what changed.
 */
#include "game/vehicles/engine_audio/vehicle_audio.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/storage/player_prefs.h"
#include "game/common/pref_keys.h"
#include "game/race/race_manager.h"
#include "game/race/race_types.h"
#include "game/vehicles/audio/sound_manager.h"
#include "game/vehicles/effects/exhaust_backfire.h"
#include "game/vehicles/physics/vehicle_controller.h"
#include "game/vehicles/physics/vehicle_wheel.h"

namespace Dravo {

namespace {

using eng::Mathf::Clamp01;

// Radians per second to revolutions per minute: to degrees per second, then six degrees a turn
// each minute.
constexpr float kRadiansToRpm = 57.29578f / 6;
constexpr float kLowestRpm = 10;
// The throttle the turbo's boost builds from, and below which a falling throttle dumps it.
constexpr float kBoostThrottle = 0.2f;
constexpr float kLiftThrottle = 0.5f;

}  // namespace

// Without a race manager the answer is no, so the engine follows the wheels.
bool VehicleAudio::EnginesMayRev() {
    const Vrek::RaceManager* race = Vrek::RaceManager::instance.Get();
    return race != nullptr && race->canRev;
}

void VehicleAudio::Awake() {
    // Sound effects are on until a setting is stored; after that only 1 means on.
    runtime_.sfxOn = !eng::PlayerPrefs::HasKey(game::keys::kSfxOn) ||
                     eng::PlayerPrefs::GetInt(game::keys::kSfxOn) == 1;
    Route();
}

void VehicleAudio::Route() {
    const Vrek::SoundManager* sounds = Vrek::SoundManager::instance.Get();
    if (sounds == nullptr) return;
    const auto& group = CompareTag(Vrek::kPlayerTag) ? sounds->engineMixer : sounds->aiVehicleMixer;
    for (const auto& source : {engine.audioSource, turbo.audioSource, stalledAudioSource}) {
        if (eng::AudioSource* s = source.Get()) s->SetOutputGroup(group);
    }
}

void VehicleAudio::Start() {
    runtime_.vehicle = GetComponent<VehicleController>();
    runtime_.input = GetComponent<Vrek::PlayerInputControl>();
    runtime_.backfire = GetComponent<Vrek::ExhaustBackfire>();
    // FromTheWheels needs a damping rate before the first change of gear picks one.
    runtime_.rpmDamping = engine.gearUpRpmRate;
    runtime_.lastGear = m_gear;
}

void VehicleAudio::Update() {
    const float dt = eng::Time::DeltaTime();
    const VehicleController* car = runtime_.vehicle.Get();
    const float throttle = car != nullptr ? car->throttleInput : 0.0f;
    eng::AudioSource* source = engine.audioSource.Get();
    const Vrek::PlayerInputControl* input = runtime_.input.Get();
    if (input != nullptr && input->CarStalled()) {
        Stalled(source);
    } else {
        StopStall(source);
        if (EnginesMayRev()) {
            SimulatedEngine(source, dt);
        } else if (car != nullptr) {
            FromTheWheels(*car, source, throttle, dt);
        }
        TurboDump(throttle, dt);
    }
    // Stored last, because FromTheWheels and TurboDump compare this frame with the one before.
    runtime_.lastGear = m_gear;
    runtime_.lastThrottle = throttle;
}

void VehicleAudio::Stalled(eng::AudioSource* source) {
    if (source != nullptr) source->Pause();
    eng::AudioSource* stall = stalledAudioSource.Get();
    if (stall != nullptr && runtime_.sfxOn && !stall->IsPlaying() && stall->Clip() &&
        stall->IsActiveAndEnabled()) {
        stall->SetLoop(true);
        stall->Play();
    }
    // A stalled engine turns nothing, so its note falls silent until it catches again.
    m_engineRpm = 0;
}

void VehicleAudio::StopStall(eng::AudioSource* source) {
    if (source != nullptr) source->UnPause();
    if (eng::AudioSource* stall = stalledAudioSource.Get(); stall != nullptr && stall->IsPlaying())
        stall->Stop();
}

void VehicleAudio::SimulatedEngine(eng::AudioSource* source, float dt) {
    if (source == nullptr) return;
    SoundEngine(*source, engine.simulatedEngineRPMOmbrel, engine.simulatedEngineThrottleRPMOmbrel,
                std::fabs(engine.simulatedVehicleInput), dt);
    m_engineRpm = engine.simulatedEngineRPMOmbrel;
}

// Maps signed wheel rpm to a gear and an engine rpm. Take idle 1000, change points 5000 up and
// 3000 down, and 4 gears. Revs below 4000 stay in first; 7000 is 3000 beyond it, one whole span of
// 2000 and 1000 more, so third gear at 4000 rpm. Revs of 13000 would need a sixth gear, so fourth
// is kept and reads 8000, which the caller caps at maxRpm.
VehicleAudio::GearAndRpm VehicleAudio::FromWheels(float wheelRpm) const {
    const Engine& e = engine;
    const float revs = wheelRpm * e.wheelsToEngineRatio;
    // Under one wheel turn a minute in either direction is neutral, so tiny sign changes on a
    // standing car do not flick between first and reverse.
    if (std::fabs(wheelRpm) < 1) return {0, std::fabs(revs) + e.idleRpm};
    if (revs < 0) return {-1, std::fabs(revs) + e.idleRpm};
    const float firstGearTop = e.gearUpRpm - e.idleRpm;
    const float span = e.gearUpRpm - e.gearDownRpm;
    // Without a span between the change points the box has one gear.
    if (revs < firstGearTop || span <= 0) return {1, revs + e.idleRpm};
    const float d = revs - firstGearTop;
    const float whole = std::floor(d / span);
    const int gear = static_cast<int>(whole) + 2;
    if (gear > e.gears)
        return {e.gears, e.gearDownRpm + d - span * static_cast<float>(e.gears - 2)};
    return {gear, e.gearDownRpm + eng::Mathf::Clamp(d - span * whole, 0.0f, span)};
}

void VehicleAudio::FromTheWheels(const VehicleController& car, eng::AudioSource* source,
                                 float throttle, float dt) {
    float sum = 0;
    int driven = 0;
    for (const auto& handle : car.Wheels()) {
        const VehicleWheel* wheel = handle.Get();
        if (wheel == nullptr || !wheel->drive) continue;
        sum += wheel->AngularVelocity();
        ++driven;
    }
    // With no driven wheel the average below would divide by zero.
    if (driven == 0) {
        if (source != nullptr) source->Stop();
        return;
    }
    const float target = sum / static_cast<float>(driven) * kRadiansToRpm;
    // Limits how fast the wheel rpm may change, so a wheel that suddenly spins or locks does not
    // throw the gear and the note at once.
    runtime_.wheelRpm =
        eng::Mathf::MoveTowards(runtime_.wheelRpm, target, wheelsRpmChangeRateLimit * dt);
    const GearAndRpm geared = FromWheels(runtime_.wheelRpm);
    const float targetRpm =
        geared.rpm < kLowestRpm ? kLowestRpm : eng::Mathf::Min(geared.rpm, engine.maxRpm);
    // The rate is chosen at the change of gear and kept until the next one.
    if (geared.gear != runtime_.lastGear) {
        runtime_.rpmDamping =
            geared.gear > runtime_.lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;
    }
    m_gear = geared.gear;
    const float follow = Clamp01(runtime_.rpmDamping * dt);
    m_engineRpm = eng::Mathf::Lerp(m_engineRpm, targetRpm, follow);
    runtime_.throttleRpm =
        eng::Mathf::Lerp(runtime_.throttleRpm, throttle * engine.throttleRpmBoost, follow);
    if (source != nullptr)
        SoundEngine(*source, m_engineRpm, runtime_.throttleRpm, std::fabs(throttle), dt);
}

void VehicleAudio::SoundEngine(eng::AudioSource& source, float rpm, float throttleRpm, float input,
                               float dt) {
    const Engine& e = engine;
    // Equal idle and top rpm would divide by zero. With idle 1000 and top 7000, 3500 rpm plus 500
    // for the throttle gives 0.5, halfway between the two pitches.
    const float ratio = e.maxRpm == e.idleRpm
                            ? 0.0f
                            : Clamp01((rpm + throttleRpm - e.idleRpm) / (e.maxRpm - e.idleRpm));
    source.SetPitch(e.idlePitch + ratio * (e.maxPitch - e.idlePitch));
    source.SetLoop(true);
    if (runtime_.sfxOn && !source.IsPlaying() && source.Clip() && source.IsActiveAndEnabled())
        source.Play();
    const float target =
        e.idleVolume + ratio * (e.maxVolume - e.idleVolume) + input * e.throttleVolumeBoost;
    // Rising and falling volume have their own rates, and the clamp below keeps a long frame from
    // overshooting the target.
    const float rate = target > source.Volume() ? e.volumeChangeRateUp : e.volumeChangeRateDown;
    source.SetVolume(eng::Mathf::Lerp(source.Volume(), target, Clamp01(dt * rate)));
}

void VehicleAudio::TurboDump(float throttle, float dt) {
    Runtime& r = runtime_;
    const float now = eng::Time::GameTime();
    // A frame of no length counts as not falling, which also avoids the division.
    const bool falling = dt > 0 && (throttle - r.lastThrottle) / dt < 0;
    // Pulling away from neutral or reverse does not count as changing up.
    const bool changedUp = r.lastGear >= 1 && m_gear > r.lastGear;
    // Decided before throttleHeld is updated: a throttle dropping from 1 to 0 in one frame resets
    // the time held, and the dump needs the time built up until then.
    const bool dump = turbo.turboDumpClip && now - r.lastDump > turbo.turboDumpMinInterval &&
                      m_engineRpm > turbo.turboDumpMinRpm &&
                      ((throttle < kLiftThrottle && falling) || changedUp) &&
                      r.throttleHeld > turbo.turboDumpMinThrottleTime;
    r.throttleHeld = throttle >= kBoostThrottle ? r.throttleHeld + dt : 0.0f;
    if (!dump) return;
    // The interval and the backfire run with sound effects off too.
    r.lastDump = now;
    if (runtime_.sfxOn) {
        eng::AudioSource* source = turbo.audioSource.Get();
        if (source != nullptr && source->IsActiveAndEnabled()) {
            source->SetPitch(1);
            source->PlayOneShot(turbo.turboDumpClip, turbo.turboDumpVolume);
        } else {
            eng::AudioSource::PlayClipAtPoint(turbo.turboDumpClip, GetTransform().Position(),
                                              turbo.turboDumpVolume);
        }
    }
    if (Vrek::ExhaustBackfire* backfire = r.backfire.Get()) backfire->PlayExhaustBackfire();
}

}  // namespace Dravo
