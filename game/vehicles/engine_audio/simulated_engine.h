#pragma once

#include "engine/audio/engine_sound.h"
#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace Dravo {

class VehicleAudio;

// Revs the engine while the race lets the engines rev but the car may not move (the grid, a
// stoppage's revving window): an rpm of its own between idle and a ceiling, driven by the
// player's throttle or, on an AI car, by random blips, written into the car's vehicle audio.
class SimulatedEngine : public eng::Component {
public:
    static constexpr const char* kMixerParameter = "SimulatedEngineVolume";
    // What the mixer parameter reads as when it cannot be read.
    static constexpr float kSilentDb = -80;
    // The throttle rpm written while revving.
    static constexpr float kThrottleRpm = 500;

    bool gasPedalPressing = false;
    float maxRPM = 7000;
    float idle = 900;
    float rpm = 0;
    float accelerationSpeed = 1000;
    float decelerationSpeed = 1200;
    float accelerationIncrements = 4;
    eng::Handle<eng::EngineSound> nolm;
    eng::Handle<VehicleAudio> m_vehicleAudio;
    eng::Handle<eng::Entity> gasPedalButton;
    bool simulated = true;
    bool isAI = false;
    bool startReving = true;
    float randomThrottleDuration = 0;
    float randomThrottleOffDuration = 0;
    float simulatedVehicleInput = 0;

    void Start() override;
    void Update() override;

    // A hold-to-rev button's handlers.
    void onPointerDownRaceButton() { gasPedalPressing = true; }
    void onPointerUpRaceButton() { gasPedalPressing = false; }

    // The engine-sound group's volume through "SimulatedEngineVolume", 0 to 1.
    float GetMixerGroupVolume() const;
    void SetMixerGroupVolume(float volume) const;
    static float DecibelToVolume(float dB);
    static float VolumeToDecibel(float volume);

    // Lowers the engine-sound group's volume to silence over `duration` seconds.
    eng::Routine Fade(float duration);
    // Waits 2 s, then switches the engine-sound component off.
    eng::Routine StopNolm();

private:
    enum class Blip { Waiting, Revving, Resting };
    struct Runtime {
        Blip blip = Blip::Waiting;
        float blipLeft = 0;
    };

    void RunBlips(float dt);
    void StartBlip();

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
