#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/component.h"
#include "engine/core/copy_policy.h"
#include "engine/core/entity.h"
#include "engine/core/handle.h"

namespace Dravo {

class VehicleAudio;
class VehicleController;

// Hands the car's engine state to its engine sound every frame: the vehicle audio's rpm, the
// car's speed, the gas pedal and reversing, and a short shifting pause at each change of gear
// (the pedal reads released through it). The vehicle audio's own engine source is given a silent
// clip, so the engine sound alone is heard.
class TroskToNolm : public eng::Component {
public:
    eng::Handle<eng::EngineSound> nolm;
    eng::Handle<VehicleAudio> va;
    eng::Handle<VehicleController> vc;
    eng::Handle<eng::AudioClip> noneClip;
    float lastGear = 0;
    bool gearChanging = false;
    eng::Handle<eng::Entity> car;
    float waitAtShifting = 0.2f;

    void Start() override;
    void Update() override;

private:
    struct Runtime {
        float shiftLeft = 0;  // seconds of the shifting pause still to run
    };
    eng::NotCopied<Runtime> runtime_;
};

}  // namespace Dravo
