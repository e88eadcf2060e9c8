#pragma once

#include "engine/core/component.h"
#include "engine/core/copy_policy.h"

// A dial for the music volume, turned with the pointer. Its orientation is a roll z about the
// scene's z axis (0 to 360 degrees) over a travel of 240 degrees: the volume is (310 - z) / 240,
// so roll 310 is silence and roll 70 full volume. The dial starts at the stored volume and stops
// at both ends of its travel.
class TouchRotate : public eng::Component {
public:
    static constexpr float kSilentRoll = 310;
    static constexpr float kLoudRoll = 70;
    static constexpr float kTravel = 240;

    float baseAngle = 0;  // the pointer's bearing at the press plus the dial's roll then
    float volumeAmount = 1;

    void Start() override;
    void Update() override;

    // The roll of a volume, and the volume of a roll.
    static float RollFor(float volume) { return kSilentRoll - kTravel * volume; }
    static float VolumeFor(float roll) { return (kSilentRoll - roll) / kTravel; }
    // The pointer's bearing around the dial on screen, from screen up towards screen right.
    float PointerBearing() const;
    float Roll() const;
    void SetRoll(float roll);
    // One step of a drag: the dial turns with the pointer unless that leaves its travel; the
    // volume is stored when the roll changed.
    void Drag();

private:
    struct Runtime {
        bool dragging = false;
    };
    bool PressedOnDial() const;

    eng::NotCopied<Runtime> runtime_;
};
