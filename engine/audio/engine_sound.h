#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

// An engine's voice made from a few seamless loops of its note, each taken at one rpm. The two
// loops either side of the current rpm play together, cross-faded and pitched to it (no loop is
// asked to play above three times its own speed, the sources' limit); the note is louder on the
// gas, dips while the gearbox shifts and falls silent below a turning engine's speed, and a gear
// whine follows the speed in reverse. Whoever knows the engine sets the inputs each frame; the
// sound follows them in the late update.
//
// The sources are made as components of the entity when it wakes (a copy keeps its own), all on
// `outputGroup`, 2-D or heard from the car by `spatialBlend`.
class EngineSound final : public Component {
public:
    struct Layer {
        Handle<AudioClip> clip;
        float rpm = 1000;  // the rpm the loop sounds at when played at its own speed
    };

    // Below this the engine is not turning.
    static constexpr float kSilentRpm = 100;

    // Settings.
    std::vector<Layer> layers;  // by rising rpm
    Handle<AudioClip> reverseClip;
    Handle<AudioMixerGroup> outputGroup;
    float maxRpm = 7000;
    float maxSpeed = 50;             // m/s, where the reverse whine is at its highest
    float volume = 0.5f;             // on the gas at the top of the rev range
    float idleShare = 0.6f;          // of the volume at idle
    float offThrottleShare = 0.55f;  // of the volume with the gas pedal up
    float shiftShare = 0.45f;        // of the volume while the gearbox shifts
    float reverseVolume = 0.3f;
    bool reverseGear = true;  // the whine plays in reverse
    float spatialBlend = 0;   // 1: heard from where the car is
    float minDistance = 6;
    float levelRate = 8;  // how fast the level follows the pedal and the shifts, per second

    // Inputs of this frame.
    float rpm = 0;
    float speed = 0;  // m/s
    bool shifting = false;
    bool gasPedal = false;
    bool reversing = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The loudness the note is heading for with the inputs as they are, 0 to `volume`.
    float TargetLevel() const;
    float Level() const { return runtime_.level; }

private:
    AudioSource& MakeSource(const Handle<AudioClip>& clip);
    // Each layer's share of the note at `rpm` (equal power across the two that play).
    float LayerWeight(size_t index, float atRpm) const;
    void Sound(AudioSource* source, float sourceVolume, float pitch) const;

    // One per layer, then the reverse whine; copied with the entity, so a copy plays its own.
    std::vector<Handle<AudioSource>> sources_;
    struct Runtime {
        float level = 0;
    };
    NotCopied<Runtime> runtime_;
};

}  // namespace eng
