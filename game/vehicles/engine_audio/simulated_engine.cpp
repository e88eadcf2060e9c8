/*
 * Works out a revving rpm for a car and hands it to VehicleAudio, which sounds it while
 * EnginesMayRev is true. Update takes the pedal from the player's axis or from a small AI state
 * machine, moves the rpm up or down, then writes rpm and input into the audio's engine settings.
 * RunBlips and StartBlip share the blip state and its countdown. The remaining methods convert,
 * read, set and fade the volume of the engine sound's mixer group, or switch the sound off.
 */
#include "game/vehicles/engine_audio/simulated_engine.h"

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/virtual_input.h"
#include "engine/math/mathf.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"

namespace Dravo {

namespace {

constexpr const char* kThrottleAxis = "Vertical";
constexpr float kPedalPressed = 0.1f;
// An AI car's blips: the first one long, then shorter ones with pauses between them.
constexpr float kFirstBlipFrom = 1.8f, kFirstBlipTo = 2.0f;
constexpr float kBlipFrom = 0.7f, kBlipTo = 1.5f;
constexpr float kPauseFrom = 0.2f, kPauseTo = 0.5f;
constexpr float kBlipThrottle = 0.4f;
constexpr float kPauseThrottle = 0.1f;
constexpr float kStopNolmSeconds = 2;

}  // namespace

void SimulatedEngine::Start() {
    rpm = idle;
    m_vehicleAudio = GetComponent<VehicleAudio>();
    // Both lengths are drawn up front, because the first blip and the first pause use them before
    // RunBlips draws new ones.
    randomThrottleDuration = eng::Random::Range(kFirstBlipFrom, kFirstBlipTo);
    randomThrottleOffDuration = eng::Random::Range(kPauseFrom, kPauseTo);
}

void SimulatedEngine::Update() {
    const float dt = eng::Time::DeltaTime();
    // The blips go on whatever the race says; while the engines may not rev, the rpm idles.
    RunBlips(dt);
    VehicleAudio* audio = m_vehicleAudio.Get();
    if (!VehicleAudio::EnginesMayRev()) {
        gasPedalPressing = false;
        if (audio != nullptr) {
            audio->engine.simulatedEngineRPMOmbrel = 0;
            audio->engine.simulatedEngineThrottleRPMOmbrel = 0;
            audio->engine.simulatedVehicleInput = 0;
        }
        rpm = idle;
        return;
    }
    if (!isAI) {
        const float throttle = eng::VirtualInput::GetAxis(kThrottleAxis);
        gasPedalPressing = throttle > kPedalPressed;
        if (gasPedalPressing) simulatedVehicleInput = throttle;
    }
    // With the default speeds the rpm climbs 4000 a second, so a 0.02 s frame adds 80, and it
    // falls 4800 a second. The clamp limits one frame to a second's worth of change.
    const float step = eng::Mathf::Clamp01(dt);
    if (gasPedalPressing && rpm <= maxRPM) {
        rpm = eng::Mathf::Lerp(rpm, rpm + accelerationSpeed * accelerationIncrements, step);
    } else if (!gasPedalPressing && rpm > idle) {
        rpm = eng::Mathf::Lerp(rpm, rpm - decelerationSpeed * accelerationIncrements, step);
    }
    if (audio != nullptr) {
        audio->engine.simulatedEngineRPMOmbrel = rpm;
        audio->engine.simulatedEngineThrottleRPMOmbrel = kThrottleRpm;
        audio->engine.simulatedVehicleInput = simulatedVehicleInput;
    }
    // Started after the rpm step, so an AI car's new blip first raises the rpm on the next frame.
    if (isAI && startReving) StartBlip();
}

void SimulatedEngine::StartBlip() {
    startReving = false;
    gasPedalPressing = true;
    simulatedVehicleInput = kBlipThrottle;
    runtime_.blip = Blip::Revving;
    runtime_.blipLeft = randomThrottleDuration;
}

// Steps an AI car from Revving to Resting to Waiting. When the press runs out the pause begins;
// when the pause runs out startReving is raised, which Update answers with StartBlip once the
// engines may rev. Time left over from one phase is not carried into the next.
void SimulatedEngine::RunBlips(float dt) {
    Runtime& r = runtime_;
    if (r.blip == Blip::Waiting) return;
    r.blipLeft -= dt;
    if (r.blipLeft > 0) return;
    if (r.blip == Blip::Revving) {
        randomThrottleDuration = eng::Random::Range(kBlipFrom, kBlipTo);
        gasPedalPressing = false;
        simulatedVehicleInput = kPauseThrottle;
        r.blip = Blip::Resting;
        r.blipLeft = randomThrottleOffDuration;
        return;
    }
    startReving = true;
    randomThrottleOffDuration = eng::Random::Range(kPauseFrom, kPauseTo);
    r.blip = Blip::Waiting;
}

float SimulatedEngine::DecibelToVolume(float dB) {
    return std::pow(10.0f, dB / 20);
}

float SimulatedEngine::VolumeToDecibel(float volume) {
    // The tiny addend keeps the logarithm finite at volume 0.
    return 20 * std::log10(volume + std::numeric_limits<float>::denorm_min());
}

float SimulatedEngine::GetMixerGroupVolume() const {
    float dB = kSilentDb;
    const eng::EngineSound* sound = nolm.Get();
    const eng::AudioMixerGroup* group = sound != nullptr ? sound->outputGroup.Get() : nullptr;
    const eng::AudioMixer* mixer = group != nullptr ? group->Mixer().Get() : nullptr;
    // Any gap in the chain from sound to mixer reads as -80 dB, a volume of 0.0001.
    if (mixer == nullptr || !mixer->GetFloat(kMixerParameter, dB)) dB = kSilentDb;
    return DecibelToVolume(dB);
}

void SimulatedEngine::SetMixerGroupVolume(float volume) const {
    const eng::EngineSound* sound = nolm.Get();
    const eng::AudioMixerGroup* group = sound != nullptr ? sound->outputGroup.Get() : nullptr;
    if (eng::AudioMixer* mixer = group != nullptr ? group->Mixer().Get() : nullptr)
        mixer->SetFloat(kMixerParameter, VolumeToDecibel(volume));
}

// The start volume is read once, so the fall is linear: from 0.8 over 2 s, it is 0.6 after 0.5 s.
// A duration of 0 skips the loop and with it the division.
eng::Routine SimulatedEngine::Fade(float duration) {
    const float start = GetMixerGroupVolume();
    float elapsed = 0;
    while (elapsed < duration) {
        SetMixerGroupVolume(start * (1 - eng::Mathf::Clamp01(elapsed / duration)));
        elapsed += eng::Time::DeltaTime();
        co_await eng::NextFrame{};
    }
    // The loop ends before it has written a full 0, so the silence is set here.
    SetMixerGroupVolume(0);
}

eng::Routine SimulatedEngine::StopNolm() {
    co_await eng::WaitForSeconds{kStopNolmSeconds};
    if (eng::EngineSound* sound = nolm.Get()) sound->SetEnabled(false);
}

}  // namespace Dravo
