/*
 * Copies rpm, speed, pedal and reversing from the car's components into its engine sound, and runs
 * a small timer for gear changes. Start copies the limits once and remembers the gear; Update
 * writes the values first, then either counts down the pause or looks for a new gear. Without the
 * sound, audio or controller, Update does nothing.
 */
#include "game/vehicles/engine_audio/trosk_to_nolm.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/vehicles/engine_audio/vehicle_audio.h"
#include "game/vehicles/physics/vehicle_controller.h"

namespace Dravo {

void TroskToNolm::Start() {
    car = &GetTransform().Root().GetEntity();
    nolm = GetComponent<eng::EngineSound>();
    va = GetComponent<VehicleAudio>();
    vc = GetComponent<VehicleController>();
    eng::EngineSound* sound = nolm.Get();
    VehicleAudio* audio = va.Get();
    if (sound != nullptr && audio != nullptr) sound->maxRpm = audio->engine.maxRpm;
    if (audio != nullptr) {
        if (eng::AudioSource* source = audio->engine.audioSource.Get()) source->SetClip(noneClip);
        lastGear = static_cast<float>(audio->m_gear);
    }
    if (sound != nullptr && vc) sound->maxSpeed = vc->maxSpeedForward;
}

void TroskToNolm::Update() {
    eng::EngineSound* sound = nolm.Get();
    const VehicleAudio* audio = va.Get();
    const VehicleController* controller = vc.Get();
    if (sound == nullptr || audio == nullptr || controller == nullptr) return;
    sound->rpm = audio->m_engineRpm;
    sound->shifting = gearChanging;
    sound->speed = controller->m_speed;
    // Left alone during the pause, so the release written when it began holds to its end.
    if (!gearChanging) sound->gasPedal = controller->throttleInput > 0;
    if (sound->reverseGear) sound->reversing = audio->m_gear == -1;
    if (gearChanging) {
        runtime_.shiftLeft -= eng::Time::DeltaTime();
        if (runtime_.shiftLeft > 0) return;
        // The pause ends by taking the gear of this moment, so a second change inside it is
        // absorbed.
        gearChanging = false;
        lastGear = static_cast<float>(audio->m_gear);
        return;
    }
    if (lastGear == static_cast<float>(audio->m_gear)) return;
    gearChanging = true;
    sound->gasPedal = false;
    // With 0.2 s and frames of 0.06 s the pause lasts four further updates: 0.14, 0.08, 0.02, then
    // below zero.
    runtime_.shiftLeft = waitAtShifting;
}

}  // namespace Dravo
