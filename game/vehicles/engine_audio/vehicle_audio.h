#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/copy_policy.h"
#include "engine/core/handle.h"
#include "game/common/car_control.h"

namespace Vrek {
class ExhaustBackfire;
}

namespace Dravo {

class VehicleController;

// The car's own sounds and the engine state its engine note is made from: while the race lets
// the engines rev (the grid, a stoppage's revving window) the simulated engine's rpm; otherwise
// the rpm and the gear worked out from the driven wheels through a gearbox of its own. It pitches
// and levels its engine source by that rpm, plays the stall while the engine is stalled, and dumps
// the turbo (with the exhaust's backfire) when the driver lifts or changes up under boost.
class VehicleAudio : public Vrek::VehicleAudioControl {
public:
    struct Engine {
        eng::Handle<eng::AudioSource> audioSource;
        float idleRpm = 900;
        float idlePitch = 0.6f;
        float idleVolume = 0.3f;
        float maxRpm = 7000;
        float maxPitch = 2;
        float maxVolume = 0.8f;
        float throttleRpmBoost = 500;
        float throttleVolumeBoost = 0.2f;
        float volumeChangeRateUp = 48;
        float volumeChangeRateDown = 16;
        float wheelsToEngineRatio = 10;
        int gears = 5;
        float gearDownRpm = 4200;
        float gearUpRpm = 6800;
        float gearUpRpmRate = 5;
        float gearDownRpmRate = 5;
        // What the simulated engine writes while the engines may rev.
        float simulatedEngineRPMOmbrel = 0;
        float simulatedEngineThrottleRPMOmbrel = 0;
        float simulatedVehicleInput = 0;
    };

    // The turbo's dump valve: after holding the throttle a while, a quick lift or a change up at
    // high rpm lets the boost go with a pop.
    struct Turbo {
        eng::Handle<eng::AudioSource> audioSource;
        eng::Handle<eng::AudioClip> turboDumpClip;
        float turboDumpMinInterval = 1.5f;  // seconds between two dumps
        float turboDumpMinRpm = 3500;
        float turboDumpMinThrottleTime = 0.6f;  // seconds at 0.2 throttle or more before
        float turboDumpVolume = 0.6f;
    };

    Engine engine;
    Turbo turbo;
    // Plays (looping) while the engine is stalled.
    eng::Handle<eng::AudioSource> stalledAudioSource;
    // rpm per second the wheels' rpm may change by.
    float wheelsRpmChangeRateLimit = 4000;
    float m_engineRpm = 0;
    int m_gear = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    int Gear() const override { return m_gear; }
    // The race lets the engines rev now (the grid, a stoppage's revving window); false without
    // a race.
    static bool EnginesMayRev();
    // The throttle-driven rpm on top of the engine rpm.
    float ThrottleRpm() const { return runtime_.throttleRpm; }
    bool SoundOn() const { return runtime_.sfxOn; }

    // The gear and the raw engine rpm that `wheelRpm` gives through the gearbox.
    struct GearAndRpm {
        int gear = 0;
        float rpm = 0;
    };
    GearAndRpm FromWheels(float wheelRpm) const;

private:
    struct Runtime {
        eng::Handle<VehicleController> vehicle;
        eng::Handle<Vrek::PlayerInputControl> input;
        eng::Handle<Vrek::ExhaustBackfire> backfire;
        bool sfxOn = true;
        float wheelRpm = 0;
        float throttleRpm = 0;
        float rpmDamping = 0;
        int lastGear = 0;
        float lastThrottle = 0;
        float throttleHeld = 0;  // seconds at 0.2 throttle or more
        float lastDump = -1e9f;
    };

    void Route();
    void Stalled(eng::AudioSource* source);
    void StopStall(eng::AudioSource* source);
    void SimulatedEngine(eng::AudioSource* source, float dt);
    void FromTheWheels(const VehicleController& car, eng::AudioSource* source, float throttle,
                       float dt);
    // Pitch and volume of the engine source at `rpm` (+ `throttleRpm`) and `input`.
    void SoundEngine(eng::AudioSource& source, float rpm, float throttleRpm, float input, float dt);
    void TurboDump(float throttle, float dt);

    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
