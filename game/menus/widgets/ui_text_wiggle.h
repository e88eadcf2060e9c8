#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

// Moves a title out to a random nearby pose and back, once per `animDur`, then picks another.
// The depth and the tilt stay as built when they are not to move.
class UITextWiggle : public eng::Component {
public:
    float startTime = 0;  // seconds of running time when this move began
    float animDur = 1;
    eng::Vec3 startPos;
    eng::Vec3 endPos;
    float posRange = 2;
    bool noZMove = true;
    eng::Vec3 startRot;  // Euler angles, degrees
    eng::Vec3 endRot;
    float rotRange = 1;
    bool lockRotToZ = false;

    void Start() override;
    void Update() override;

private:
    void NewEnds();
};
